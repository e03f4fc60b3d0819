// Scripted input and lifecycle notices through the headless host.
#include "HostTestApp.h"

#include "platform/core/Error.h"
#include "platform/device/AppLifecycle.h"
#include "platform/device/WebView.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace plat;

namespace {

// One mouse event as a listener saw it. The defaulted comparison lets a whole run be checked
// against a list, and the stream operator below makes a mismatch readable in the test output.
struct Seen {
    int64_t frame;
    std::string what;
    double x = 0, y = 0;
    bool operator==(const Seen&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Seen& s) { return o << s.frame << ":" << s.what << "@" << s.x << "," << s.y; }

} // namespace

// A tap on a path lands in the middle of the target: the button starts at (100 + 20, 200 + 30) and
// measures 100 x 50, so the tap is at (170, 255). It gives press, release and click in one frame.
// The scripted press, move and release take a frame each, and still end in a click because (200,
// 10) is inside the 300 x 50 pad.
TEST(HeadlessInput, TapsOnPathsAndPointerAtCoordinates)
{
    std::vector<Seen> seen;
    HeadlessOptions o;
    o.input = InputScript::parse("3 tap root.panel.btn\n"
                                 "5 press 10 10\n"
                                 "6 move 200 10\n"
                                 "7 release 200 10\n",
                                 "taps.txt");
    HeadlessHost host(std::move(o));
    host.start(HostTestApp::factory([&](HostTestApp& app, HostContext&) {
        auto pad = addBox(app, "pad", 0, 0, 300, 50);
        auto panel = Sprite::create();
        panel->setName("panel");
        panel->setPosition(100, 200);
        app.addChild(panel);
        auto btn = addBox(*panel, "btn", 20, 30, 100, 50);
        // The event type and the target's name are copied into each listener, because both loop
        // variables are gone by the time the events arrive.
        for (auto* type : {EventType::MOUSE_DOWN, EventType::MOUSE_MOVE, EventType::MOUSE_UP, EventType::CLICK})
            for (auto& target : {Ref<Sprite>(pad), btn})
                target->addEventListener(type, [&, type, name = target->name()](Event& e) {
                    auto& m = static_cast<MouseEvent&>(e);
                    seen.push_back({host.frame(), name + " " + type, m.stageX(), m.stageY()});
                });
    }));
    host.runFrames(8);
    const std::vector<Seen> expected = {
        {3, "btn mouseDown", 170, 255}, {3, "btn mouseUp", 170, 255}, {3, "btn click", 170, 255},
        {5, "pad mouseDown", 10, 10}, {6, "pad mouseMove", 200, 10}, {7, "pad mouseUp", 200, 10}, {7, "pad click", 200, 10},
    };
    EXPECT_EQ(seen, expected);
}

TEST(HeadlessInput, TapOnAMissingPathNamesTheLine)
{
    HeadlessOptions o;
    o.input = InputScript::parse("# start\n2 tap root.nothing.here\n", "taps.txt");
    HeadlessHost host(std::move(o));
    host.start(HostTestApp::factory({}));
    try {
        host.runFrames(3);
        FAIL() << "no error";
    } catch (const DeveloperError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("taps.txt:2"), std::string::npos) << what;
        EXPECT_NE(what.find("root.nothing.here"), std::string::npos) << what;
    }
}

// A button that appears at frame 6, under a curtain until frame 9, then is
// hidden from frame 12 on: a wait holds the script (and every later action)
// until the button is there, shown and uncovered.
TEST(HeadlessInput, WaitHoldsTheScriptUntilThePathTakesTaps)
{
    struct Case {
        const char* script;
        std::vector<int64_t> clicks; // frames of the button's clicks
        const char* error;           // nullptr: the run ends well
    };
    // The first script is held from frame 1 to frame 9, and its later tap moves along by the same
    // 8 frames, from 3 to 11. A limit counts the wait's own frame: 3 frames from frame 2 are 2, 3
    // and 4, and 5 frames from frame 12 end with 16.
    const Case cases[] = {
        {"1 wait root.btn\n1 tap root.btn\n3 tap root.btn\n", {9, 11}, nullptr},
        {"10 wait root.btn\n10 tap root.btn\n", {10}, nullptr},        // already there: no hold
        {"2 wait root.btn 3\n2 tap root.btn\n", {}, "w.txt:1: wait root.btn: not on show and taking taps by frame 4"},
        {"12 wait root.btn 5\n", {}, "by frame 16 (waited 5 frames)"}, // hidden: never again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<int64_t> clicks;
        HeadlessOptions o;
        o.input = InputScript::parse(c.script, "w.txt");
        HeadlessHost host(std::move(o));
        host.start(HostTestApp::factory([&](HostTestApp& app, HostContext&) {
            app.addEventListener(EventType::ENTER_FRAME, [&](Event&) {
                // Input is handled before enterFrame within a frame, so a change made here is
                // first met by the input of the following frame. The button added during frame 5
                // is thus there from frame 6.
                int64_t next = host.frame() + 1; // what the next frame is to see
                if (next == 6) {
                    auto btn = addBox(app, "btn", 100, 100, 80, 40);
                    btn->addEventListener(EventType::CLICK, [&](Event&) { clicks.push_back(host.frame()); });
                    addBox(app, "curtain", 0, 0, 640, 960, 0x000000);
                }
                if (next == 9)
                    app.removeChild(app.getChildByName("curtain"));
                if (next == 12)
                    app.getChildByName("btn")->setVisible(false);
            });
        }));
        try {
            // Twenty frames go past the last limit, frame 16, so a wait that cannot succeed has
            // time to fail.
            host.runFrames(20);
            EXPECT_EQ(c.error, nullptr) << "no error";
        } catch (const DeveloperError& e) {
            ASSERT_NE(c.error, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        // Checked after an error too: the tap behind a failed wait must not have been delivered.
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST(HeadlessLifecycle, AWallMoveBeyondTheLatestClockIsRefused)
{
    for (const char* move : {"+253402300799999", "-253402300799999"}) {
        HeadlessOptions o;
        o.input = InputScript::parse(std::string("1 wall 253402300000000\n3 wall ") + move + "\n", "w.txt");
        HeadlessHost host(std::move(o));
        host.start(HostTestApp::factory({}));
        try {
            host.runFrames(5);
            ADD_FAILURE() << "accepted " << move;
        } catch (const DeveloperError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("w.txt:2"), std::string::npos) << what;
            EXPECT_NE(what.find("outside 0 .. 253402300799999"), std::string::npos) << what;
        }
    }
}

// A notice for frame n is delivered before that frame runs, while host.frame() still gives n - 1.
// The one for frame 5 is therefore logged at frame 4, 4 * 1000 / 24 = 166 ms after the start. The
// wall move adds 900000 to the wall clock, so the activate before frame 7 reads 250 + 900000.
TEST(HeadlessLifecycle, NoticesArriveBetweenFramesWithTheWallClockMoved)
{
    std::vector<std::string> log;
    int enterFrames = 0;
    HeadlessOptions o;
    o.wallClockMs = 1'000'000;
    o.input = InputScript::parse("5 deactivate\n6 wall +900000\n7 activate\n9 exiting\n12 tap 1 1\n", "life.txt");
    HeadlessHost host(std::move(o));
    auto record = [&](const std::string& what) {
        std::ostringstream s;
        s << what << "@" << host.frame() << " wall+" << host.clock().wallMs() - 1'000'000;
        log.push_back(s.str());
    };
    host.start(HostTestApp::factory([&](HostTestApp& app, HostContext& h) {
        h.lifecycle.addListener(LifecycleEvent::Activate, [&] { record("activate"); h.stage.setFrameRate(24); });
        // Rate 0 stops enterFrame while the app is inactive, and the Activate listener sets it
        // back to 24. The lifecycle listener is told before the stage's own event, as the expected
        // log shows.
        h.lifecycle.addListener(LifecycleEvent::Deactivate, [&] { record("deactivate"); h.stage.setFrameRate(0); });
        h.lifecycle.addListener(LifecycleEvent::Exiting, [&] { record("exiting"); });
        h.stage.addEventListener(EventType::DEACTIVATE, [&](Event&) { record("stage deactivate"); });
        app.addEventListener(EventType::ENTER_FRAME, [&](Event&) { ++enterFrames; });
    }));
    // The return value is the number of frames really run, not the 20 asked for. The tap at frame
    // 12 is never reached.
    EXPECT_EQ(host.runFrames(20), 8); // the exiting notice before frame 9 ends the run
    EXPECT_TRUE(host.ended());
    EXPECT_EQ(host.exitCode(), 0);
    const std::vector<std::string> expected = {
        "activate@0 wall+0", // the launch
        "deactivate@4 wall+166", "stage deactivate@4 wall+166",
        "activate@6 wall+900250",
        "exiting@8 wall+900333",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(enterFrames, 6); // frames 5 and 6 ran at frame rate 0
}

// An exit asked for during enterFrame ends the run with that frame: the count stops at 3, far
// short of the limit of 100, and run() hands back the app's code.
TEST(HeadlessLifecycle, TheAppsExitCodeEndsTheRun)
{
    HeadlessHost host;
    int frames = 0;
    int code = host.run(HostTestApp::factory([&frames](HostTestApp& app, HostContext& h) {
        app.addEventListener(EventType::ENTER_FRAME, [&h, &frames](Event&) {
            if (++frames == 3) h.lifecycle.exit(3);
        });
    }), 100);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(host.frame(), 3);
}

TEST(HeadlessInput, AnAttachedWebViewLiesOverTheStageAndTakesItsTouches)
{
    int boxPresses = 0;
    HeadlessHost host(HeadlessOptions{});
    host.start(HostTestApp::factory([&](HostTestApp& app, HostContext&) {
        // The box reaches below the view, so it lies under the points used here both inside and
        // beside the view.
        auto box = addBox(app, "box", 0, 0, 640, 400);
        box->addEventListener(EventType::MOUSE_DOWN, [&](Event&) { ++boxPresses; });
    }));
    auto view = FakeWebView::create();
    view->setViewport({0, 0, 320, 100});
    view->attach();
    // The web view layer joins the stage only as a frame runs, so one is needed between attach()
    // and the checks. Being the last child puts the layer on top.
    host.runFrames(1);
    ASSERT_GT(host.stage().numChildren(), 0);
    EXPECT_EQ(host.stage().getChildAt(host.stage().numChildren() - 1)->name(), "webViews");

    host.press(50, 50); // inside the view: the stage never sees the press, its move or its release
    // This point is outside the view but over the box. The touch still belongs to the view,
    // because it began there.
    host.move(60, 200);
    host.release(60, 200);
    host.tap(50, 300); // beside it
    host.runFrames(1);
    EXPECT_EQ(boxPresses, 1);

    view->detach();
    // Detaching also takes a frame to show on the stage. After it the layer is gone, and a tap at
    // the point the view used to cover reaches the box.
    host.runFrames(1);
    EXPECT_EQ(host.stage().findByPath("webViews"), nullptr);
    host.tap(50, 50);
    host.runFrames(1);
    EXPECT_EQ(boxPresses, 2);
}

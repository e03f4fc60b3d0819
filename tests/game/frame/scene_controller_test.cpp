// The scene switcher, stepped frame by frame in the fixed per-frame order
// (timelines, then frame events) on a manual clock.
#include "game/frame/SceneController.h"
#include "game/services/ads/AdManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/display/Stage.h"
#include "platform/store/PersistentStore.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

std::vector<std::string>* g_log = nullptr;

// Writes each call as name.call, for example "MapScene._taiki". The name set in the constructor
// also serves onDisplay, which finds scenes by it.
class TestScene : public SceneBase {
public:
    explicit TestScene(std::string n) { setName(std::move(n)); }
    void _start() override { log("_start"); }
    void _remove() override { log("_remove"); }
    void _delete() override { log("_delete"); }
    void _taiki() override { log("_taiki"); }
    void _fukki() override { log("_fukki"); }
    void _chudan() override { log("_chudan"); }
    void _active() override { log("_active"); }

private:
    void log(const char* what) { if (g_log) g_log->push_back(name() + "." + what); }
};

// MovieClip::create picks up the pending timeline, so it has to run between the push and the pop.
// The 18 frames carry no content of their own.
Ref<MovieClip> makeCurtain()
{
    auto t = std::make_shared<Timeline>();
    t->totalFrames = 18;
    t->frames.resize(18);
    MovieClip::pushPendingTimeline(t, nullptr);
    auto c = MovieClip::create();
    MovieClip::popPendingTimeline();
    return c;
}

// Member order matters: log is declared after sc and so is destroyed before it, while clk is
// declared first and outlives the rest.
struct Switcher : ::testing::Test {
    ManualClock clk;
    Ref<Stage> stage = Stage::create();
    Ref<Sprite> main = Sprite::create();
    AdManager ads;
    std::unique_ptr<SceneController> sc;
    std::vector<std::string> log;
    std::unique_ptr<PersistentStore> store = StoreDirectory::memory("omu");

    void SetUp() override
    {
        setClock(&clk);
        g_log = &log;
        stage->addChild(main);
        sc = std::make_unique<SceneController>(main.get(), &ads, makeCurtain());
        // Registers factories, not scenes. The lambda copies the pointer n, which stays valid
        // because it points to a string literal.
        for (const char* n : {"StartScene", "TitleScene", "GameScene", "MapScene", "LocationScene", "NoteScene"})
            sc->registScence(n, [n] { return Ref<DisplayObject>(adopt(new TestScene(n))); });
        // Opening the curtain needs 80 percent of the frame rate over a one-second window: at 24
        // frames a second that is 19.2, so 20 frames.
        sc->set_fps_ok_per(80);
        sc->set_fps_ok_sec(1);
        // The registration callback writes to the same log as the scenes, so a test can count its
        // runs.
        sc->setPushSupport(store.get(), [this] { log.push_back("regist"); });
    }
    void TearDown() override
    {
        // Scenes still held by sc are destroyed after the log vector; with a null pointer their
        // logging does nothing instead of writing to a dead vector.
        g_log = nullptr;
        // The global clock must let go of clk before the fixture destroys it.
        setClock(nullptr);
    }
    /** One frame in the host's order, advancing the clock by msPerFrame. */
    void frame(int64_t msPerFrame = 1000 / 24)
    {
        // The clock moves first so that the frame is measured at its new time, and the timelines
        // move before the broadcast so that the controller sees the curtain's new frame. The
        // default step is 1000 / 24, cut to 41 ms.
        clk.advance(msPerFrame);
        stage->advanceTimelines();
        FrameBroadcast::broadcast();
    }
    /** Frames until the current change has started the scene (bounded). */
    int runChange(int64_t msPerFrame = 1000 / 24)
    {
        // Returns the number of frames stepped, counting the one that started the scene, or -1
        // when 200 were not enough.
        for (int n = 1; n <= 200; ++n) {
            frame(msPerFrame);
            if (sc->isStarted()) return n;
        }
        return -1;
    }
    bool onDisplay(const std::string& name) const
    {
        for (auto& c : main->children())
            if (c->name() == name) return true;
        return false;
    }
};

} // namespace

TEST_F(Switcher, FirstChangeOpensTwoFramesAfterTheWindowRestartsAtTheSwap)
{
    // A tenth of a second at 24 frames a second is 2.4 frames, and 60 percent of that is 1.44, so
    // two frames pass the gate.
    sc->onetime_set_fps_ok_per(60);
    sc->onetime_set_fps_ok_sec(0.1);
    sc->toScene("StartScene");
    // Eight frames close the curtain (2 -> 10); the window has long passed, restarts, and two more frames open it.
    EXPECT_EQ(runChange(), 10);
    EXPECT_EQ(log, (std::vector<std::string>{"StartScene._start"}));
    // The one-time gate is spent: the next change needs 20 frames within a second.
    sc->toScene("TitleScene", false);
    // This count includes the closing frames: 20 * 41 ms is 820 ms, so the one-second window has
    // not run out and does not restart.
    EXPECT_EQ(runChange(), 20);
    EXPECT_EQ(ads.interAdMC()->sceneChangeCnt(), 0);
}

TEST_F(Switcher, SlowFrameRateKeepsTheCurtainShutUntilItRecovers)
{
    sc->toScene("GameScene");
    for (int i = 0; i < 100; ++i)
        frame(1000 / 18);
    // 1000 / 18 is cut to 55 ms, so a second holds about 18 frames, short of the 19.2 required.
    // The curtain waits on frame 11 however long this lasts.
    EXPECT_FALSE(sc->isStarted());
    EXPECT_EQ(sc->curtain()->currentFrame(), 11);
    EXPECT_GT(runChange(), 0);
}

TEST_F(Switcher, CurtainFrameScriptsAndItsLeaving)
{
    sc->toScene("GameScene");
    EXPECT_TRUE(sc->curtain()->visible());
    EXPECT_DOUBLE_EQ(sc->curtain()->x(), 320);
    runChange();
    // The curtain has to be the last child, since later children are drawn on top and it must
    // cover the new scene.
    EXPECT_EQ(main->getChildAt(main->numChildren() - 1), sc->curtain());
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(sc->curtain()->parent(), nullptr) << "frame 18 takes the curtain off";
    EXPECT_TRUE(onDisplay("GameScene"));
}

TEST_F(Switcher, HoldAndReturn)
{
    sc->toScene("MapScene");
    runChange();
    log.clear();
    sc->addScene("LocationScene");
    // The hold is announced inside addScene itself, before a frame has run.
    EXPECT_EQ(log, std::vector<std::string>{"MapScene._taiki"});
    runChange();
    EXPECT_FALSE(onDisplay("MapScene"));
    EXPECT_EQ(sc->getTaikiClass(), "MapScene");
    log.clear();
    sc->toTaikiFukki();
    runChange();
    // The held scene comes back with _fukki, not _start, after the scene above it has been removed
    // and deleted.
    EXPECT_EQ(log, (std::vector<std::string>{"LocationScene._remove", "LocationScene._delete", "MapScene._fukki"}));
    EXPECT_TRUE(onDisplay("MapScene"));
    EXPECT_FALSE(onDisplay("LocationScene"));
    EXPECT_EQ(sc->getTaikiClass(), "");
}

TEST_F(Switcher, TwoHeldScenesThirdAddIsRefusedAndReturnKeepsTheEarlierHeld)
{
    sc->toScene("MapScene");
    runChange();
    sc->addScene("NoteScene");
    runChange();
    sc->addScene("LocationScene");
    runChange();
    // MapScene and NoteScene are both held at this point, so GameScene would make LocationScene a
    // third.
    EXPECT_THROW(sc->addScene("GameScene"), DeveloperError);
    EXPECT_EQ(sc->currentClass(), "LocationScene") << "nothing changed";
    sc->toTaikiFukki();
    runChange();
    EXPECT_EQ(sc->currentClass(), "NoteScene");
    EXPECT_EQ(sc->getTaikiClass(), "MapScene");
}

TEST_F(Switcher, ReplaceWhileHeldRemovesAndDeletesBoth)
{
    sc->toScene("MapScene");
    runChange();
    sc->addScene("LocationScene");
    runChange();
    log.clear();
    sc->toScene("GameScene");
    // Both scenes get _remove at the request, but _delete waits for the swap, just before the new
    // scene starts.
    EXPECT_EQ(log, (std::vector<std::string>{"LocationScene._remove", "MapScene._remove"}));
    runChange();
    EXPECT_EQ(log, (std::vector<std::string>{"LocationScene._remove", "MapScene._remove", "LocationScene._delete",
                                             "MapScene._delete", "GameScene._start"}));
    EXPECT_EQ(main->numChildren(), 2); // the scene and the opening curtain
}

TEST_F(Switcher, RequestsBeforeTheSwapLoseNoScene)
{
    struct Case {
        const char* what;
        bool interruptReturn; // else interrupt an add
    };
    for (Case c : {Case{"interrupted return", true}, Case{"interrupted add", false}}) {
        // Each case needs a fresh controller, so the loop repeats the fixture's own SetUp and
        // TearDown and empties main at the end.
        SetUp();
        log.clear();
        sc->toScene("MapScene");
        runChange();
        sc->addScene("LocationScene");
        runChange();
        if (c.interruptReturn)
            sc->toTaikiFukki();
        else {
            // Returning first leaves MapScene current with nothing held, so the add that gets
            // interrupted is the only hold in progress.
            sc->toTaikiFukki();
            runChange();
            sc->addScene("LocationScene");
        }
        frame();
        frame(); // curtain closing, no swap yet
        sc->toScene("TitleScene");
        runChange();
        EXPECT_EQ(sc->getTaikiClass(), "") << c.what;
        std::vector<std::string> names;
        for (auto& ch : main->children()) names.push_back(ch->name());
        EXPECT_TRUE(onDisplay("TitleScene")) << c.what;
        EXPECT_FALSE(onDisplay("MapScene")) << c.what;
        EXPECT_FALSE(onDisplay("LocationScene")) << c.what;
        int deletes = 0;
        // The comparison adds 1 for each log entry that contains the call's name.
        for (auto& l : log) deletes += l.find("._delete") != std::string::npos;
        int removes = 0;
        for (auto& l : log) removes += l.find("._remove") != std::string::npos;
        EXPECT_EQ(deletes, removes) << c.what << ": every removed scene is deleted";
        TearDown();
        main->removeChildren();
    }
}

TEST_F(Switcher, AReturnWithNothingHeldIsRefusedAndChangesNothing)
{
    sc->toScene("GameScene");
    runChange();
    log.clear();
    try {
        sc->toTaikiFukki();
        FAIL() << "a return needs a held scene";
    } catch (const DeveloperError& e) {
        EXPECT_EQ(std::string(e.what()), "★ERROR:toTaikiFukkiは待機中のシーンが無い時には使えません！！");
    }
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(sc->isStarted());
    EXPECT_EQ(sc->currentClass(), "GameScene");
    // Thirty frames would take a pending change through its 8 closing frames and its 20-frame
    // gate.
    for (int i = 0; i < 30; ++i) frame(); // nothing runs a change
    EXPECT_TRUE(onDisplay("GameScene"));
}

TEST_F(Switcher, AnAddAskedForAfterAReplaceBeforeTheSwapDeletesTheSceneLeft)
{
    sc->toScene("GameScene");
    runChange();
    log.clear();
    sc->toScene("MapScene");
    frame(); // the curtain is closing
    sc->addScene("LocationScene");
    runChange();
    // GameScene had its _remove at the first request, so the add deletes it instead of holding it.
    // MapScene was replaced before the swap and logs nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"GameScene._remove", "GameScene._delete", "LocationScene._start"}));
    EXPECT_FALSE(onDisplay("GameScene")) << "no removed scene stays on the display";
    EXPECT_TRUE(onDisplay("LocationScene"));
}

TEST_F(Switcher, RequestWhileWaitingAtElevenDeletesTheUnstartedScene)
{
    sc->toScene("GameScene");
    // After ten frames the swap is done but the 20-frame gate is not passed, so GameScene is in
    // place without its _start.
    for (int i = 0; i < 10; ++i) frame();
    ASSERT_EQ(sc->curtain()->currentFrame(), 11);
    ASSERT_FALSE(sc->isStarted());
    log.clear();
    sc->toScene("NoteScene");
    runChange();
    EXPECT_EQ(log, (std::vector<std::string>{"GameScene._remove", "GameScene._delete", "NoteScene._start"}));
}

TEST_F(Switcher, UnregisteredClassThrowsAtTheSwap)
{
    sc->toScene("NoSuchScene");
    try {
        // The class name is looked up at the swap, so toScene returns normally and the error comes
        // out of a later frame.
        runChange();
        FAIL();
    } catch (const DeveloperError& e) {
        EXPECT_EQ(std::string(e.what()), "★ERROR:NoSuchSceneはシーンコントローラーに登録されていません！！");
    }
}

TEST_F(Switcher, SuspensionReachesOnlyAStartedScene)
{
    sc->toScene("GameScene");
    runChange();
    sc->toScene("MapScene");
    // Cleared after the request because toScene has already logged GameScene._remove.
    log.clear();
    sc->_chudan();
    sc->_active();
    EXPECT_TRUE(log.empty()) << "a change is running";
    runChange();
    log.clear();
    sc->_chudan();
    sc->_active();
    EXPECT_EQ(log, (std::vector<std::string>{"MapScene._chudan", "MapScene._active"}));
}

TEST_F(Switcher, InterstitialCountingFollowsTheTriggerAndTheFlag)
{
    ads.interAdMC()->setSceneChangeOn(true);
    sc->toScene("GameScene"); // no current scene: not counted
    runChange();
    sc->toScene("MapScene", false);
    runChange();
    EXPECT_EQ(ads.interAdMC()->sceneChangeCnt(), 0);
    sc->addScene("LocationScene");
    runChange();
    sc->toTaikiFukki();
    runChange();
    // The two counted changes are the add and the return. The first change had no scene to leave,
    // and the second passed false.
    EXPECT_EQ(ads.interAdMC()->sceneChangeCnt(), 2);
}

TEST_F(Switcher, PushRegistrationHappensOncePerStore)
{
    sc->push_display();
    sc->push_display();
    EXPECT_EQ(std::count(log.begin(), log.end(), "regist"), 1);
    EXPECT_EQ(store->getInt("pushFlg"), 1);
    EXPECT_EQ(ads.zengamenCnt, 1);
    EXPECT_EQ(sc->pushCnt, 1);
}

/*
 * Exercises the desktop and recording versions of the device services: profile presets, delayed
 * notifications, push tokens, shares and lifecycle notices. Time-dependent tests run on a fixture
 * with a manual clock and its own timer manager, so a delayed callback arrives when the test
 * advances time, not by waiting. Fakes and lambdas write into vectors owned by the test, and the
 * expectations read those vectors. Several tests tie a callback to an owner object and drop the
 * last reference to show that the callback dies with it.
 */
#include "platform/core/Clock.h"
#include "platform/device/AppLifecycle.h"
#include "platform/device/DeviceFacts.h"
#include "platform/device/LocalNotifier.h"
#include "platform/device/NativeExtensions.h"
#include "platform/device/PushRegistrar.h"
#include "platform/store/PersistentStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace plat;
namespace fs = std::filesystem;

namespace {

// Carries no data; its lifetime is what matters. Tests hand it over as the owner of a callback and
// then null their reference, which must silence that callback.
struct Owner : RefCounted {};

class ClockFixture : public ::testing::Test {
protected:
    // setClock receives the address of a fixture member, so TearDown has to take it out again
    // before the fixture is destroyed, or later code would read a dead clock.
    void SetUp() override { setClock(&m_clock); }
    void TearDown() override
    {
        // Timers are stopped first, while the clock they were scheduled against is still
        // installed.
        m_timers.stopAll();
        setClock(nullptr);
    }
    void advanceSeconds(int64_t s)
    {
        // The clock moves in milliseconds, so 119 becomes 119000. The timers get one update after
        // the whole jump, not one per second.
        m_clock.advance(s * 1000);
        m_timers.update();
    }
    ManualClock m_clock{1'800'000'000'000, 0};
    TimerManager m_timers;
};

struct FakeSink : NotificationSink {
    bool up = true;
    // Borrowed from the test, which must keep the vector alive longer than the sink. The notifier
    // takes ownership of the sink, so this pointer is how the test still sees what was shown.
    std::vector<LocalNotification>* shown;
    explicit FakeSink(std::vector<LocalNotification>* s) : shown(s) {}
    bool available() const override { return up; }
    bool show(const LocalNotification& n) override
    {
        shown->push_back(n);
        return true;
    }
};

std::string readFile(const fs::path& p)
{
    // Binary mode keeps the bytes unchanged, which the picture comparison needs. A file that
    // cannot be opened reads as an empty string.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(DeviceFacts, PresetsGiveThePhoneShapesTheGameTestsFor)
{
    // hasInManufacturer is a substring to look for, not the whole value. productionMarker says
    // whether the descriptor must contain the production string or must lack it.
    struct Case { const char* name; const char* hasInManufacturer; int w, h; bool productionMarker; };
    const Case cases[] = {
        {"iOS", "iOS", 750, 1334, true},
        {"Android", "Android", 1080, 1920, false},
        {"Linux", "Linux", 1080, 1920, false},
        {"Linux-640x960", "Linux", 640, 960, false},
        {"Linux-3x4", "Linux", 768, 1024, false},
    };
    for (auto& c : cases) {
        auto p = DeviceProfile::preset(c.name);
        // An ASSERT, because the lines below dereference the result.
        ASSERT_TRUE(p) << c.name;
        EXPECT_NE(p->manufacturer.find(c.hasInManufacturer), std::string::npos) << c.name;
        EXPECT_EQ(p->osName.find("Windows"), std::string::npos) << c.name;
        EXPECT_EQ(p->screenWidth, c.w) << c.name;
        EXPECT_EQ(p->screenHeight, c.h) << c.name;
        EXPECT_EQ(p->appDescriptor.find("<string>production</string>") != std::string::npos, c.productionMarker) << c.name;
    }
    EXPECT_EQ(DeviceProfile::preset("iOS")->manufacturer.find("Android"), std::string::npos);
    // An unknown preset name gives an empty result and does not fall back to the default profile.
    EXPECT_FALSE(DeviceProfile::preset("Windows"));

    EXPECT_NE(deviceProfile().manufacturer.find("Linux"), std::string::npos);  // the default
    DeviceProfile custom = *DeviceProfile::preset("Android");
    custom.osName = "Windows 10";
    setDeviceProfile(custom);
    EXPECT_EQ(deviceProfile().osName, "Windows 10");
    // The profile is shared by the whole process, so the Linux one is put back for tests that run
    // later.
    setDeviceProfile(*DeviceProfile::preset("Linux"));
}

using DesktopNotifierTest = ClockFixture;

TEST_F(DesktopNotifierTest, ADelayedNotificationShowsWhenDueUnlessCancelled)
{
    // Declared before the notifier, so it is destroyed after the sink that points to it.
    std::vector<LocalNotification> shown;
    DesktopNotifier notifier(std::make_unique<FakeSink>(&shown), &m_timers);
    EXPECT_TRUE(notifier.isSupported());
    // The first two values are the id and the delay in seconds.
    LocalNotification n{1, 120, "霞野の祠", "はやく持っておいで･･･。", "はやく持っておいで･･･。", R"({"id":1,"type":"delayed"})"};
    ASSERT_TRUE(notifier.schedule(n));
    LocalNotification later = n;
    later.id = 2;
    later.delaySeconds = 500;
    ASSERT_TRUE(notifier.schedule(later));
    EXPECT_EQ(notifier.pendingCount(), 2u);

    // Tests the exact edge: at 119 of 120 seconds nothing shows, and one second more makes it due.
    advanceSeconds(119);
    EXPECT_TRUE(shown.empty());
    advanceSeconds(1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], n);
    EXPECT_EQ(notifier.pendingCount(), 1u);

    notifier.cancelAll();
    // Time now stands at 1120 seconds, well past the 500 of the second notification, so its
    // absence proves the cancel worked and not that it was still waiting.
    advanceSeconds(1000);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(notifier.pendingCount(), 0u);
}

TEST_F(DesktopNotifierTest, WithoutAServiceNothingIsScheduledAndItSaysSo)
{
    std::vector<LocalNotification> shown;
    auto sink = std::make_unique<FakeSink>(&shown);
    // Has to be set before the move below; afterwards the notifier owns the sink.
    sink->up = false;
    DesktopNotifier notifier(std::move(sink), &m_timers);
    testing::internal::CaptureStderr();
    bool scheduled = notifier.schedule({1, 120, "a", "t", "b", "{}"});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(notifier.isSupported());
    EXPECT_FALSE(scheduled);
    EXPECT_NE(err.find("not scheduled"), std::string::npos);
    EXPECT_EQ(notifier.pendingCount(), 0u);

    // The real sink, on a machine without a session bus, is honest too.
    std::string bus = getenv("DBUS_SESSION_BUS_ADDRESS") ? getenv("DBUS_SESSION_BUS_ADDRESS") : "";
    // The old value was copied into a string first, because a pointer from getenv may not survive
    // a change to the environment.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_FALSE(makeDesktopNotificationSink("well")->available());
    if (!bus.empty()) setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
}

TEST(RecordingNotifier, RecordsSchedulesCancelsAndBadges)
{
    RecordingNotifier r;
    EXPECT_TRUE(r.schedule({1, 120, "a", "t", "b", "p"}));
    r.cancelAll();
    r.setBadge(0);
    EXPECT_TRUE(r.pending.empty());
    // cancelAll empties pending but leaves history, so a test can still see what was once
    // scheduled.
    EXPECT_EQ(r.history.size(), 1u);
    EXPECT_EQ(r.cancelCount, 1);
    EXPECT_EQ(r.badges, std::vector<int>{0});
    r.supported = false;
    EXPECT_FALSE(r.schedule({2, 120, "a", "t", "b", "p"}));
    // A refused schedule leaves no trace in history either.
    EXPECT_EQ(r.history.size(), 1u);
}

using PushTest = ClockFixture;

TEST_F(PushTest, DesktopTokenIsMadeOnceKeptAndDeliveredBetweenFrames)
{
    auto store = StoreDirectory::memory("push");
    DesktopPushRegistrar reg(*store, true, &m_timers);
    std::vector<std::string> tokens;
    reg.subscribe([&](const std::string& t) { tokens.push_back(t); });
    EXPECT_TRUE(tokens.empty());  // never inside subscribe
    advanceSeconds(1);
    ASSERT_EQ(tokens.size(), 1u);
    // The token is 64 lowercase hexadecimal digits.
    EXPECT_EQ(tokens[0].size(), 64u);
    EXPECT_EQ(tokens[0].find_first_not_of("0123456789abcdef"), std::string::npos);
    // Keeping the token in the store is what lets the second registrar below return the same one.
    EXPECT_EQ(store->getText(DesktopPushRegistrar::kTokenKey), tokens[0]);

    DesktopPushRegistrar again(*store, true, &m_timers);
    EXPECT_EQ(again.token(), tokens[0]);  // same installation, same token

    auto owner = makeRef<Owner>();
    again.subscribe([&](const std::string& t) { tokens.push_back(t); }, owner);
    // The owner goes after subscribing but before the timers run, so a delivery that is already
    // waiting must check the owner when it fires.
    owner = nullptr;
    advanceSeconds(1);
    EXPECT_EQ(tokens.size(), 1u);  // the subscriber went away first

    // The same store name still gives a different token: each memory store starts empty, and the
    // token belongs to its contents.
    auto other = StoreDirectory::memory("push");
    EXPECT_NE(DesktopPushRegistrar(*other).token(), tokens[0]);

    DesktopPushRegistrar off(*store, false, &m_timers);
    EXPECT_FALSE(off.supportsRemoteNotifications());
    // With support switched off the subscriber hears nothing, even though this store already holds
    // a token.
    off.subscribe([&](const std::string& t) { tokens.push_back(t); });
    advanceSeconds(1);
    EXPECT_EQ(tokens.size(), 1u);
}

TEST(RecordingPush, DeliversToLiveSubscribers)
{
    RecordingPushRegistrar r;
    std::vector<std::string> got;
    auto owner = makeRef<Owner>();
    r.subscribe([&](const std::string& t) { got.push_back("a" + t); });
    r.subscribe([&](const std::string& t) { got.push_back("b" + t); }, owner);
    owner = nullptr;
    r.deliverToken("T");
    // Counts calls to subscribe, not live subscribers: two were made, yet one callback receives
    // the token.
    EXPECT_EQ(r.subscribeCount, 2);
    EXPECT_EQ(got, std::vector<std::string>{"aT"});
}

TEST(ShareExtensions, DesktopWritesTheTextAndPictureOfAShare)
{
    // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/well-share-XXXXXX";
    // The share subfolder does not exist yet; the extension has to create it before writing.
    fs::path dir = fs::path(mkdtemp(tmpl)) / "share";
    DesktopShareExtensions ext(dir.string());
    const std::string text = "霞野の祠\n怪奇現象：X\nが発生しました\nアプリ→http://h/hf-omu";
    // The 0 in the middle would expose code that treats the picture as a null-terminated string.
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0, 1, 2, 255};

    EXPECT_TRUE(ext.has("any.extension.Id"));
    auto support = ext.call("ios.Share", "isSupported", {});
    EXPECT_TRUE(support.ok);
    // std::get throws if the variant holds another type, so this checks the type as well as the
    // value.
    EXPECT_EQ(std::get<bool>(support.value), true);
    auto init = ext.call("android.Share", "adid_func", {std::string("adid_init")});
    EXPECT_TRUE(init.ok);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(init.value));

    testing::internal::CaptureStderr();
    // Arguments are wrapped in exact types so that each selects the intended variant alternative.
    auto r = ext.call("android.Share", "tweet", {text, png, int64_t{64}, int64_t{48}, std::string("png")});
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(r.ok) << r.error;
    // The call returns the path of the text file; the picture lies beside it under the same stem,
    // ending in .png.
    fs::path txt = std::get<std::string>(r.value);
    fs::path img = txt;
    img.replace_extension(".png");
    EXPECT_EQ(readFile(txt), text);
    std::string bytes = readFile(img);
    // Converting through the iterators turns each char back into an unsigned byte, so 255, which
    // may read as -1, compares equal again.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), png);

    // A second share in the same second gets its own files.
    testing::internal::CaptureStderr();
    auto r2 = ext.call("ios.Share", "tweetWithTextImage", {std::string("two"), png});
    testing::internal::GetCapturedStderr();
    EXPECT_NE(std::get<std::string>(r2.value), txt.string());

    fs::remove_all(dir);
    // A plain file now occupies the folder's path, so nothing can be written beneath it. The
    // failure must come back in the result, not as an exception.
    std::ofstream(dir) << "a file where the folder should be";
    testing::internal::CaptureStderr();
    auto bad = ext.call("android.Share", "tweet", {text, png});
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(bad.ok);
    EXPECT_FALSE(bad.error.empty());
    fs::remove_all(dir.parent_path());
}

TEST(ShareExtensions, RecordingFakeAnswersAsSetAndFailsForMissingContexts)
{
    RecordingExtensions ext;
    // The call succeeds while its value is false: "not supported" is an answer, not an error.
    ext.answers["isSupported"] = {true, false, {}};
    ext.missing.insert("gone");
    EXPECT_FALSE(std::get<bool>(ext.call("ios", "isSupported", {}).value));
    EXPECT_TRUE(ext.call("android", "tweet", {std::string("t")}).ok);
    EXPECT_FALSE(ext.has("gone"));
    auto r = ext.call("gone", "tweet", {});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("gone"), std::string::npos);
    // The failed call to the missing context is recorded along with the other two.
    ASSERT_EQ(ext.calls.size(), 3u);
    EXPECT_EQ(ext.calls[1].function, "tweet");
    EXPECT_EQ(std::get<std::string>(ext.calls[1].args[0]), "t");
}

TEST(Lifecycle, ListenersMayChangeTheListWhileANoticeIsDispatched)
{
    RecordingLifecycle life;
    std::vector<std::string> log;
    // Declared before the first listener because that lambda captures it by reference; it holds
    // the real id by the time a notice is dispatched.
    AppLifecycle::ListenerId second = 0;
    auto owner = makeRef<Owner>();
    life.addListener(LifecycleEvent::Deactivate, [&] {
        log.push_back("first");
        life.removeListener(second);                                             // not called any more
        life.addListener(LifecycleEvent::Deactivate, [&] { log.push_back("added"); });  // only from the next notice
    });
    second = life.addListener(LifecycleEvent::Deactivate, [&] { log.push_back("second"); });
    life.addListener(LifecycleEvent::Deactivate, [&] { log.push_back("owned"); }, owner);
    life.addListener(LifecycleEvent::Activate, [&] { log.push_back("activate"); });

    life.notify(LifecycleEvent::Deactivate);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "owned"}));
    owner = nullptr;
    log.clear();
    // The first notice registered one "added", which runs now. This notice registers another,
    // which has to wait, so the log shows it once. "owned" is gone with its owner.
    life.notify(LifecycleEvent::Deactivate);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
    log.clear();
    life.notify(LifecycleEvent::Exiting);
    EXPECT_TRUE(log.empty());

    life.setKeepAwake(true);
    life.setKeepAwake(false);
    life.exit(0);
    EXPECT_EQ(life.keepAwakeChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(life.exitCodes, std::vector<int>{0});
}

TEST(Lifecycle, HostLifecyclePassesExitAndKeepAwakeToTheHost)
{
    HostLifecycle life;
    // Starts at -1 so that the 0 expected below must have come from the handler.
    int exitCode = -1;
    std::vector<bool> awake;
    life.exit(3);  // no handler yet: only recorded
    EXPECT_TRUE(life.exitRequested());
    life.setExitHandler([&](int c) { exitCode = c; });
    life.setKeepAwakeHandler([&](bool on) { awake.push_back(on); });
    life.exit(0);
    life.setKeepAwake(true);
    EXPECT_EQ(exitCode, 0);
    // The later exit code replaces the earlier 3.
    EXPECT_EQ(life.exitCode(), 0);
    EXPECT_TRUE(life.keepAwake());
    EXPECT_EQ(awake, std::vector<bool>{true});
}

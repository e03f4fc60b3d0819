// The settings dialog and the title's reset dialog in the whole game, tapped
// through the host's pointer routing; restarts reopen the same store folder.
#include "GameRun.h"

#include "game/data/Savedata.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SoundMaster.h"
#include "game/popups/Reset_pop.h"
#include "game/popups/Setting_pop.h"
#include "platform/display/Stage.h"
#include "platform/sound/FakeAudioBackend.h"
#include "platform/store/PersistentStore.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Works the settings and reset dialogs by tapping the middle of their buttons, as found in stage
// coordinates at that moment. SettingsOpen and ResetOpen each bring a game to its start screen
// with one dialog over it, and their step() runs a game frame and then the dialog's own loop. The
// tests tap, step, and read the dialog's flags, the store and the sounds played. For restarts, a
// second game is built on the folder of a first one that has been destroyed.
void tapOn(GameRun& g, const plat::DisplayObject* o)
{
    plat::Rect b = o->getBounds(&g.host().stage());
    g.host().tap(b.x + b.width / 2, b.y + b.height / 2);
}

// The process number and the object's address together keep folders of runs at the same time
// apart. Declare it before the game that uses it: locals go in reverse order, so the game is gone
// before its folder is removed.
struct TempDir {
    std::filesystem::path path;
    TempDir()
    {
        path = std::filesystem::temp_directory_path() / ("well-settings-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(reinterpret_cast<uintptr_t>(this)));
        // Numbers and addresses come round again, so a folder left by a run that was cut short is
        // emptied first.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

GameRunOptions on(const std::string& device, const std::string& storeDir = {})
{
    GameRunOptions o;
    o.device = device;
    o.storeDir = storeDir;
    return o;
}

/** The game at its start screen with the settings dialog open and its opening played. */
struct SettingsOpen {
    GameRun g;
    Setting_pop* pop = nullptr;
    explicit SettingsOpen(GameRunOptions o = {}) : g(std::move(o))
    {
        EXPECT_TRUE(g.runUntil([&] { return g.started("StartScene"); }));
        // The cast gives null for a dialog of another type, and the check after it does not stop
        // the constructor, so the test would crash at _start.
        pop = dynamic_cast<Setting_pop*>(g.main()._setting_btn());
        EXPECT_NE(pop, nullptr) << "the game's own settings dialog";
        pop->_start();
        // 8 steps play the opening to its last frame; taps in the tests count on that.
        step(8);
        g.host().audio().clearEvents();
    }
    /** Frames in which the owner steps the dialog, as a scene's loop does. */
    void step(int n)
    {
        for (int i = 0; i < n; ++i) {
            // The frame comes first, so a tap sent before step() has been routed when the dialog's
            // loop runs.
            g.frames(1);
            g.main().raiseChild(pop); // above the title when it comes
            pop->play_loop();
        }
    }
    plat::MovieClip* clip(const char* path) const { return pop->child<plat::MovieClip>(path); }
    plat::MovieClip* soundSwitch() const { return clip("_dialog._in.soundMC.onoff_btn"); }
    plat::MovieClip* pushSwitch() const { return clip("_dialog._in.pushMC.onoff_btn"); }
    int stored(const char* key) const { return g.main().so->getInt(key); }
    /** Play events of the click, with their gains. */
    std::vector<double> clicks() const
    {
        std::vector<double> v;
        // The cast only lets this const method reach the host; the events are read and not
        // changed.
        for (auto& e : const_cast<GameRun&>(g).host().audio().events(plat::FakeAudioBackend::Event::Kind::Play))
            if (e.sound == "putglass")
                v.push_back(e.volume);
        return v;
    }
};

} // namespace

TEST(Settings, SoundSwitchMutesWritesTheStoreAndClicksOnlyWhenTurnedOn)
{
    SettingsOpen s;
    EXPECT_EQ(s.soundSwitch()->currentLabel(), "onFrame");
    tapOn(s.g, s.soundSwitch());
    s.step(1);
    EXPECT_EQ(s.stored("soundNg"), 1);
    EXPECT_EQ(s.soundSwitch()->currentLabel(), "offFrame");
    ASSERT_EQ(s.clicks().size(), 1u);
    // The order matters: the switch changes the sound first and clicks afterwards. Turning off
    // therefore still gives a play event, with gain 0, and turning on gives one that is heard.
    EXPECT_EQ(s.clicks()[0], 0) << "the click is already muted";

    s.g.host().audio().clearEvents();
    tapOn(s.g, s.soundSwitch());
    s.step(1);
    EXPECT_EQ(s.stored("soundNg"), 0);
    EXPECT_EQ(s.soundSwitch()->currentLabel(), "onFrame");
    ASSERT_EQ(s.clicks().size(), 1u);
    EXPECT_GT(s.clicks()[0], 0) << "heard once the sound is back";
}

TEST(Settings, TheReminderSwitchExistsOnlyOffIOS)
{
    struct Case {
        const char* device;
        bool shown;
    };
    // A new game for each device, because the device is fixed in the options when the game is
    // built.
    for (const Case c : {Case{"iOS", false}, Case{"Android", true}, Case{"Linux-640x960", true}}) {
        SettingsOpen s(on(c.device));
        plat::DisplayObject* pushMC = s.pop->child("_dialog._in.pushMC");
        EXPECT_EQ(pushMC->visible(), c.shown) << c.device;
        // Hiding alone is not enough: the switch must also be missing from the click manager, or
        // its place could still take taps.
        EXPECT_EQ(s.g.main().myClickManager->isRegistered(s.pushSwitch()), c.shown) << c.device;
        if (!c.shown)
            continue;
        tapOn(s.g, s.pushSwitch());
        s.step(1);
        EXPECT_EQ(s.g.main().pushNg(), 1) << c.device;
        EXPECT_EQ(s.stored("pushNg"), 1);
        EXPECT_EQ(s.pushSwitch()->currentLabel(), "offFrame");
        EXPECT_EQ(s.clicks().size(), 1u);
        tapOn(s.g, s.pushSwitch());
        s.step(1);
        EXPECT_EQ(s.g.main().pushNg(), 0);
        EXPECT_EQ(s.pushSwitch()->currentLabel(), "onFrame");
    }
}

TEST(Settings, ReviewIsStoredAndTheDialogStaysOpen)
{
    SettingsOpen s;
    tapOn(s.g, s.pop->child("_dialog._in.reviewMC.review_btn"));
    s.step(1);
    EXPECT_EQ(s.stored("review"), 1);
    EXPECT_EQ(s.pop->startFlg, 1);
    EXPECT_TRUE(s.clicks().empty()) << "the review button makes no sound";
}

TEST(Settings, CloseRunsTheOpeningBackwardsAndASwitchStillFlipsMeanwhile)
{
    SettingsOpen s;
    plat::MovieClip* dialog = s.clip("_dialog");
    EXPECT_EQ(dialog->currentFrame(), dialog->totalFrames()) << "opened and stopped";
    tapOn(s.g, s.pop->child("_dialog._in.close_btn"));
    s.step(1);
    EXPECT_EQ(s.clicks().size(), 1u);
    // Taken out at once, so a second tap cannot start the close again, while the switches stay in.
    EXPECT_FALSE(s.g.main().myClickManager->isRegistered(s.pop->child("_dialog._in.close_btn")));
    s.step(1);
    // The first step only takes the tap; the second is the first to move the dialog back.
    EXPECT_EQ(dialog->currentFrame(), dialog->totalFrames() - 1) << "one frame back a step";
    tapOn(s.g, s.soundSwitch());
    s.step(1);
    EXPECT_EQ(s.stored("soundNg"), 1) << "a switch tapped while it closes";
    // runUntil advances the game but not the dialog, so the condition steps the dialog itself,
    // within the limit of 20.
    ASSERT_TRUE(s.g.runUntil([&] { s.pop->play_loop(); return s.pop->startFlg == 0; }, 20));
    EXPECT_FALSE(s.pop->visible());
    EXPECT_LT(dialog->currentFrame(), 3);

    // Opened again, the switches show what is stored.
    s.pop->_start();
    // The dialog is the same object as before, so its switches have to be set anew at each start.
    s.step(8);
    EXPECT_EQ(s.soundSwitch()->currentLabel(), "offFrame");
    EXPECT_EQ(s.pop->startFlg, 1);
}

TEST(Settings, SwitchesSurviveARestart)
{
    TempDir dir;
    {
        SettingsOpen s(on("Android", dir.path.string()));
        tapOn(s.g, s.soundSwitch());
        s.step(1);
        tapOn(s.g, s.pushSwitch());
        s.step(1);
    } // no exit notice: the switches flushed on their own
    SettingsOpen again(on("Android", dir.path.string()));
    EXPECT_EQ(again.soundSwitch()->currentLabel(), "offFrame");
    EXPECT_EQ(again.pushSwitch()->currentLabel(), "offFrame");
    EXPECT_EQ(again.g.main().pushNg(), 1);
    // The fixture has cleared the sound events, so a new sound is played to have a gain to read.
    again.g.main().soundMaster->playSE("putglass");
    ASSERT_FALSE(again.clicks().empty());
    EXPECT_EQ(again.clicks().back(), 0) << "the sound engine starts muted";
}

namespace {

/** The title with progress made and the reset dialog over it. */
struct ResetOpen {
    // Declared before pop, so the dialog's reference is let go while the game still exists.
    GameRun g;
    plat::Ref<Reset_pop> pop;
    explicit ResetOpen(const std::string& storeDir) : g(on("Linux-640x960", storeDir))
    {
        EXPECT_TRUE(g.runUntil([&] { return g.started("StartScene"); }));
        Savedata& save = *g.main().savedata;
        // An order entered in the history moves the story step from 1 to 2. The reset test expects
        // 1 again, and the cancel test expects 2 to stay.
        save.setOrderNo(3);
        save.addNewHistory(3);
        save.setSozaiStock(4, 7);
        // Puts the progress on disk, so the reset has a stored playthrough to replace and not only
        // the record in memory.
        save._save("テストの進行");
        EXPECT_EQ(save.story_step(), 2);
        pop = plat::Ref<Reset_pop>(dynamic_cast<Reset_pop*>(g.main().host().createSymbol("Reset_pop").get()));
        g.main().addChild(pop);
        // Unlike the settings fixture, this one takes no steps, so a test decides how far the
        // opening has come.
        pop->_start();
    }
    void step(int n)
    {
        for (int i = 0; i < n; ++i) {
            g.frames(1);
            g.main().raiseChild(pop.get()); // above the title when it comes
            pop->play_loop();
        }
    }
};

} // namespace

TEST(Reset, AnswersWaitForTheOpening)
{
    TempDir dir;
    ResetOpen r(dir.path.string());
    EXPECT_EQ(r.g.host().audio().playCount("alert"), 1);
    // Two steps are still inside the opening; the other reset tests take 24 to be past it.
    r.step(2);
    r.g.host().audio().clearEvents();
    tapOn(r.g, r.pop->child("_in.ok_btn"));
    tapOn(r.g, r.pop->child("_in.cancel_btn"));
    r.step(1);
    EXPECT_EQ(r.g.host().audio().playCount("putglass"), 0) << "ignored without a sound";
    EXPECT_EQ(r.pop->startFlg, 1);
    // Carries the dialog past its opening, where a tap that had been kept would now take effect.
    r.step(24);
    EXPECT_EQ(r.pop->startFlg, 1) << "no answer was kept";
    EXPECT_EQ(r.g.main().savedata->story_step(), 2);
}

TEST(Reset, CancelKeepsTheHistory)
{
    TempDir dir;
    ResetOpen r(dir.path.string());
    r.step(24);
    tapOn(r.g, r.pop->child("_in.cancel_btn"));
    r.step(1);
    EXPECT_EQ(r.pop->endFlg, 1);
    EXPECT_EQ(r.pop->startFlg, 0);
    EXPECT_EQ(r.g.main().savedata->story_step(), 2);
    // A closed dialog must leave no button registered, or a later tap there could still reset the
    // game.
    EXPECT_FALSE(r.g.main().myClickManager->isRegistered(r.pop->child("_in.ok_btn")));
}

TEST(Reset, OkResetsAndTheResetSurvivesAKillAtTheTitle)
{
    TempDir dir;
    {
        ResetOpen r(dir.path.string());
        r.step(24);
        tapOn(r.g, r.pop->child("_in.ok_btn"));
        // One step has to do everything, saving included, because the game is destroyed right
        // after these checks.
        r.step(1);
        EXPECT_EQ(r.g.host().audio().playCount("putglass"), 1);
        EXPECT_EQ(r.pop->endFlg, 1);
        EXPECT_EQ(r.g.main().savedata->story_step(), 1);
    } // killed: no exit notice, no suspension
    // Reads the folder afresh, so the values below come from what the reset wrote and not from
    // memory.
    GameRun again(on("Linux-640x960", dir.path.string()));
    again.frames(2);
    Savedata& save = *again.main().savedata;
    EXPECT_EQ(save.story_step(), 1) << "the old playthrough does not come back";
    EXPECT_EQ(save.orderNo(), 0);
    EXPECT_EQ(save.getSozaiStock(4), 0);
}

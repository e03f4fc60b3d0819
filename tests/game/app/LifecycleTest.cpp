// Suspension, resumption and exit of the whole game in the headless host.
#include "GameRun.h"

#include "game/data/Savedata.h"
#include "game/frame/Base_pop.h"
#include "game/frame/SoundMaster.h"
#include "game/frame/StartScene.h"
#include "game/scenes/TitleScene.h"
#include "game/services/ads/AdManager.h"
#include "game/services/ads/JishaDriver.h"
#include "platform/core/Clock.h"
#include "platform/display/Stage.h"

#include "support/AdPortal.h"

#include <gtest/gtest.h>

namespace {

/** The game at a started GameScene (a logging stand-in), with its footer ad started and music playing. */
struct AtGameScene {
    GameRun g;
    std::vector<std::string> log;
    MySound* music = nullptr;

    // Waits for StartScene before asking for the change, and registers the logging GameScene ahead
    // of toScene so that the change brings up that one. The log is emptied last, so a test's
    // expected log begins with its own first step.
    explicit AtGameScene(GameRunOptions options = {}) : g(std::move(options))
    {
        g.registerLogScene("GameScene", &log);
        EXPECT_TRUE(g.runUntil([&] { return g.started("StartScene"); }));
        g.scenes().toScene("GameScene");
        EXPECT_TRUE(g.finishChange());
        g.main().ad_fotter->_start();
        g.main().soundMaster->playBGM(SoundMaster::BGM_TITLE);
        // Looked up once while the track plays, because the tests go on reading this object after
        // a resumption has stopped the music and nowBGM() is empty.
        music = g.main().soundMaster->manager().findBGM(SoundMaster::BGM_TITLE);
        log.clear();
    }
    Main& main() { return g.main(); }
    bool musicPlays() const { return music->playFlg() == 1; }
};

} // namespace

TEST(Suspension, StopsTheFramesStoresTheTimeAndHoldsAdsSoundAndScene)
{
    AtGameScene s;
    Main& main = s.main();
    s.g.suspend();
    EXPECT_EQ(s.g.host().stage().frameRate(), 0);
    EXPECT_EQ(main.chudanFlg, 1);
    EXPECT_FALSE(s.g.host().stage().keepAwake());
    EXPECT_EQ(main.ad_fotter->chudanFlg, 1);
    EXPECT_EQ(s.music->chudanFlg(), 1) << "the music is held where it was";
    EXPECT_EQ(s.log, std::vector<std::string>{"GameScene._chudan"});
    EXPECT_EQ(main.so->getInt("lastAppData"), plat::clock().wallSeconds());

    s.g.resume(60);
    EXPECT_EQ(s.g.host().stage().frameRate(), 24);
    EXPECT_EQ(main.chudanFlg, 0);
    EXPECT_TRUE(s.g.host().stage().keepAwake());
    EXPECT_EQ(main.ad_fotter->chudanFlg, 0) << "the ad frames show again";
    EXPECT_EQ(s.log, (std::vector<std::string>{"GameScene._chudan", "GameScene._active"}));
    EXPECT_TRUE(s.musicPlays());
    EXPECT_EQ(s.music->chudanFlg(), 0);
}

TEST(Suspension, NoFrameRunsWhileAwayAndTheStartScreenCountsOnAfterwards)
{
    GameRun g;
    ASSERT_TRUE(g.runUntil([&] { return g.started("StartScene"); }));
    g.frames(20);
    auto* start = dynamic_cast<StartScene*>(g.scenes().currentScene());
    ASSERT_NE(start, nullptr);
    int counted = start->frameCount();
    g.suspend();
    // The rate is 0 here, so a hundred requested frames must leave the count where it stood.
    g.frames(100);
    EXPECT_EQ(start->frameCount(), counted);
    g.resume(30);
    int64_t back = g.host().frame();
    ASSERT_TRUE(g.runUntil([&] { return g.scenes().currentClass() == "TitleScene"; }));
    // The title comes at a count of 48 and the absence adds nothing to it: from a count of 20, for
    // example, it takes 28 more frames after the resumption.
    EXPECT_EQ(g.host().frame() - back, 48 - counted);
}

// A second deactivation without an activation between used to take the
// stopped stage's rate 0 as the rate to restore, freezing the game for good.
TEST(Suspension, TwiceInARowRestoresTheRunningFrameRate)
{
    AtGameScene s;
    s.g.suspend();
    s.g.suspend();
    EXPECT_EQ(s.main().fps, 24);
    s.g.resume(5);
    EXPECT_EQ(s.g.host().stage().frameRate(), 24);
    EXPECT_EQ(s.main().chudanFlg, 0);
    // A restored rate alone would not prove that the game runs again, so the loop's own counter is
    // compared too: three frames asked for, three more counted.
    int64_t ran = s.g.host().core().loop().frameEventFrames();
    s.g.frames(3);
    EXPECT_EQ(s.g.host().core().loop().frameEventFrames(), ran + 3);
}

TEST(Resumption, AwayTimeDecidesBetweenTheSceneAndTheTitle)
{
    struct Case {
        const char* what;
        int away;
        bool forgetLastAppData; // as if no suspension had ever stored it
        bool toTitle;
    };
    // The limit is inclusive: 899 s keeps the scene, 900 s leads to the title. The last row is
    // away for a day but has no stored time to measure from, so it keeps the scene as well.
    const Case cases[] = {
        {"899 s away", 899, false, false},
        {"900 s away", 900, false, true},
        {"a day away", 86400, false, true},
        {"lastAppData never stored", 86400, true, false},
    };
    for (const Case& c : cases) {
        AtGameScene s;
        Main& main = s.main();
        // Both ad counters are moved off zero first, so that the zeros expected on the way to the
        // title show a real reset. In the other cases the 3 must survive.
        main.adManager->zengamenCnt = 3;
        main.adManager->interAdMC()->interAdCntAdd();
        int clears = main.adManager->interAdMC()->clearCount();
        s.g.suspend();
        // Has to come between the two calls: suspend() stores the time itself and would overwrite
        // a 0 set earlier, and resume() must already find it.
        if (c.forgetLastAppData)
            main.so->set("lastAppData", 0);
        s.g.resume(c.away);
        if (c.toTitle) {
            // What the resumption itself does, before the title starts its own music and ad.
            EXPECT_EQ(main.adManager->zengamenCnt, 0) << c.what;
            EXPECT_EQ(main.adManager->interAdMC()->clearCount(), clears + 1) << c.what;
            EXPECT_EQ(main.adManager->interAdMC()->sceneChangeCnt(), 0) << c.what;
            EXPECT_FALSE(main.ad_fotter->started()) << c.what << ": every ad frame is stopped";
            EXPECT_FALSE(s.musicPlays()) << c.what << ": the music is stopped";
            EXPECT_EQ(main.soundMaster->manager().nowBGM(), "") << c.what;
        }
        ASSERT_TRUE(s.g.finishChange()) << c.what;
        EXPECT_EQ(s.g.scenes().currentClass(), c.toTitle ? "TitleScene" : "GameScene") << c.what;
        if (c.toTitle) {
            EXPECT_EQ(s.log, (std::vector<std::string>{"GameScene._chudan", "GameScene._remove", "GameScene._delete"})) << c.what;
        } else {
            EXPECT_EQ(s.log, (std::vector<std::string>{"GameScene._chudan", "GameScene._active"})) << c.what;
            EXPECT_EQ(main.adManager->zengamenCnt, 3) << c.what;
            EXPECT_TRUE(s.musicPlays()) << c.what;
            EXPECT_TRUE(main.ad_fotter->started() && main.ad_fotter->chudanFlg == 0) << c.what;
        }
        EXPECT_EQ(s.g.host().stage().frameRate(), 24) << c.what;
    }
}

// Options that make the test's portal the game's domain. Only its host is taken over, so the
// portal has to stay alive as long as the game that loads from it.
GameRunOptions withPortal(const testsupport::AdPortal& portal)
{
    GameRunOptions o;
    o.settings.domain = portal.host();
    return o;
}

TEST(Resumption, AfterAPushRegistrationTheAdStepsAreSkippedOnce)
{
    // Declared before the game so that it is destroyed after it, and the game never outlives the
    // portal it loads from.
    testsupport::AdPortal portal;
    AtGameScene s(withPortal(portal));
    Main& main = s.main();
    InterAdMC* inter = main.adManager->interAdMC();
    inter->setChudanFukkiOn(true);
    // Both ads must have loaded before the suspension, otherwise their absence after the first
    // resumption could come from slow loading and would say nothing about the skipped steps.
    ASSERT_TRUE(s.g.waitUntil([&] { return inter->ad1()->is_conmplete() && main.ad_fotter->shown(); }));
    s.g.scenes().push_display();
    EXPECT_EQ(s.g.push().subscribeCount, 0) << "the desktop descriptor has no push environment: the registrar is inert";
    EXPECT_EQ(main.so->getInt("pushFlg"), 1);
    // This count is what the next resumption uses up: it goes from 1 to 0 with the ad steps left
    // out, so the second resumption below finds 0 and shows its interstitial.
    ASSERT_EQ(s.g.scenes().pushCnt, 1);

    s.g.suspend();
    s.g.resume(10);
    EXPECT_EQ(s.log, (std::vector<std::string>{"GameScene._chudan", "GameScene._active"})) << "the scene resumes";
    EXPECT_TRUE(s.musicPlays());
    EXPECT_EQ(main.ad_fotter->chudanFlg, 1) << "the ad frames stay hidden";
    EXPECT_FALSE(main.adManager->_is_disp_interAdMC());
    EXPECT_EQ(s.g.scenes().pushCnt, 0);

    s.g.suspend();
    s.g.resume(10);
    EXPECT_TRUE(main.adManager->_is_disp_interAdMC()) << "the next resumption shows its interstitial";
    EXPECT_FALSE(main.ad_fotter->shown()) << "which holds the ordinary frames hidden";
    s.g.host().tap("root.InterAdMC.close_btn");
    s.g.frames(1);
    EXPECT_FALSE(main.adManager->_is_disp_interAdMC());
    EXPECT_TRUE(main.ad_fotter->shown()) << "closed: the frames show again";
}

TEST(Resumption, WhileTheOwnFullScreenAdShowsNoAdComesBack)
{
    testsupport::AdPortal portal;
    AtGameScene s(withPortal(portal));
    Main& main = s.main();
    InterAdMC* inter = main.adManager->interAdMC();
    inter->setChudanFukkiOn(true);
    // Waits for the full-screen page as well, since the check for stat 2 directly after the start
    // leaves no time for loading.
    ASSERT_TRUE(s.g.waitUntil([&] {
        return inter->ad1()->is_conmplete() && main.ad_fotter->shown() && main.adManager->jishaZengamen()->adZengamen().accepted();
    }));
    main.adManager->_start_jishaZengamen();
    EXPECT_EQ(main.adManager->zengamenCnt, 1);
    EXPECT_EQ(main.adManager->jishaZengamen()->stat, 2) << "the preloaded page shows at once";
    s.g.suspend();
    s.g.resume(10);
    EXPECT_EQ(main.ad_fotter->chudanFlg, 1);
    EXPECT_FALSE(main.adManager->_is_disp_interAdMC());
    // Its closing shows the frames again.
    main.adManager->_stop_jishaZengamen();
    EXPECT_EQ(main.ad_fotter->chudanFlg, 0);
    EXPECT_TRUE(main.ad_fotter->shown());
}

// Pop-ups of the application object outlive the scenes: the return to the
// title after a long absence used to leave the bag or the settings open over it.
TEST(Resumption, ReturnToTheTitleLeavesNoSharedPopupOpen)
{
    AtGameScene s;
    Main& main = s.main();
    plat::DisplayObject* scene = s.g.scenes().currentScene();
    Base_pop* pops[] = {main._bag_btn(), main._setting_btn(), main.callException_pop(), main.call_OrderDetailPop()};
    for (Base_pop* p : pops)
        p->to_start();
    // Only the last two pop-ups get a user. The bag and the settings stay without one, so the loop
    // after the resumption covers both kinds: the return to the title closes them all, unlike
    // releaseSharedPops, which goes by the user.
    pops[2]->myUser = plat::WeakRef<plat::DisplayObject>(scene);
    pops[3]->myUser = plat::WeakRef<plat::DisplayObject>(scene);
    s.g.suspend();
    s.g.resume(900);
    // Checked before finishChange, so the closing belongs to the resumption itself and does not
    // wait for the title to start.
    for (Base_pop* p : pops) {
        EXPECT_EQ(p->startFlg, 0);
        EXPECT_FALSE(p->visible());
        EXPECT_EQ(p->myUser.get(), nullptr);
    }
    ASSERT_TRUE(s.g.finishChange());
    EXPECT_TRUE(s.g.started("TitleScene"));
    EXPECT_EQ(main._bag_btn(), pops[0]) << "still the same, usable bag";
}

TEST(SharedPopups, EachGetterMakesOneObjectAndRaisesItEveryTime)
{
    GameRun g;
    ASSERT_TRUE(g.runUntil([&] { return g.started("StartScene"); }));
    Main& main = g.main();
    using Getter = Base_pop* (Main::*)();
    // The order fixes the indexes used below: made[1] is the exception pop-up and made[2] the bag.
    const std::vector<Getter> getters = {&Main::_setting_btn, &Main::callException_pop, &Main::_bag_btn, &Main::call_OrderDetailPop};
    std::vector<Base_pop*> made;
    // All four are made before any is asked for again. In the second round the settings pop-up
    // therefore lies under three others, and finding it as the last child shows that its getter
    // raised it.
    for (Getter get : getters)
        made.push_back((main.*get)());
    for (size_t i = 0; i < getters.size(); ++i) {
        Base_pop* again = (main.*getters.at(i))();
        EXPECT_EQ(again, made[i]);
        EXPECT_EQ(main.getChildAt(main.numChildren() - 1), again) << "raised to the top";
        EXPECT_EQ(again->startFlg, 0);
        EXPECT_FALSE(again->visible()) << "made closed";
    }
    // Released only by the scene that is its user.
    plat::DisplayObject* scene = g.scenes().currentScene();
    // Two open pop-ups, one with the scene as its user and one without, so that a release that
    // closed everything would be noticed.
    made[1]->to_start();
    made[1]->myUser = plat::WeakRef<plat::DisplayObject>(scene);
    made[2]->to_start();
    main.releaseSharedPops(scene);
    EXPECT_EQ(made[1]->startFlg, 0);
    EXPECT_EQ(made[1]->myUser.get(), nullptr);
    EXPECT_EQ(made[2]->startFlg, 1) << "the bag has no user and stays";
}

TEST(Exit, StoresTheTimeFlushesAndEndsWithCodeZero)
{
    GameRun g;
    g.frames(3);
    g.main().savedata->setAreaObjectTime(2, 1, 1234);
    // Taken while the host still runs, for use after the exit notice has ended it.
    std::string dir = g.host().storeDir();
    int64_t now = plat::clock().wallSeconds();
    g.host().notify(plat::LifecycleEvent::Exiting);
    EXPECT_TRUE(g.host().ended());
    EXPECT_EQ(g.host().exitCode(), 0);
    EXPECT_TRUE(g.host().core().exitRequested());
    // Opens the directory afresh instead of asking the game's own store object, so the values read
    // are those that reached the disk.
    auto so = plat::StoreDirectory(dir).open("omu");
    EXPECT_EQ(so->getInt("lastAppData"), now);
    auto times = so->get("areaObjectTimeArray");
    ASSERT_TRUE(times && times->isArray());
    // The time was set for area 2, object 1, and both numbers index the stored arrays directly, so
    // 1234 is found at [2][1].
    EXPECT_DOUBLE_EQ(times->asArray()[2].asArray()[1].asNumber(), 1234) << "unsaved break times reach the disk";
}

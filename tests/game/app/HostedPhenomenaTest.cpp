// The phenomena whose first part is played by something already on screen:
// the host check, the waits in which the location scene runs on, and the
// follow-ups that hold it.
#include "LocationRun.h"

#include "game/field/stages/School.h"
#include "game/frame/Main.h"
#include "game/phenomena/Except_pop.h"
#include "game/phenomena/KaikiLogState.h"
#include "game/scenes/Hannya.h"
#include "platform/core/Error.h"

#include <gtest/gtest.h>

namespace {

struct Hosted {
    int kaiki, location, waitState;
    const char* word;
};
const Hosted kHosted[] = {{11, 1, 81, "田んぼ"}, {12, 2, 121, "学校"}, {13, 3, 131, "診療所"}, {14, 4, 141, "屋敷"},
                          {16, 6, 161, "山道"},  {18, 8, 181, "墓地"},   {19, 9, 191, "神社"}};

std::string thrownBy(const std::function<void()>& f)
{
    try {
        f();
    } catch (const plat::DeveloperError& e) {
        return e.what();
    }
    return "";
}

TEST(HostedPhenomena, EachRunsOnItsOwnStageAndThrowsTheDeveloperErrorOnAnother)
{
    for (const Hosted& h : kHosted) {
        SCOPED_TRACE(h.kaiki);
        {
            LocationRun r;
            r.enter(h.location);
            r.save().setKaikiLog(h.kaiki, KaikiLogState::KAIKI_LOG_SEEN);
            ASSERT_TRUE(r.scene()->callExcept(h.kaiki));
            r.scene()->myLocationMC->kaikiPlayFlg = h.kaiki;
            r.g.frames(3);
            Except_pop& p = Except_pop::shared();
            EXPECT_EQ(p.statsFlg, h.waitState);
            EXPECT_FALSE(p.busy) << "the scene runs on while its host waits";
            EXPECT_FALSE(p.mouseEnabled());
        }
        {
            LocationRun r;
            r.enter(h.location == 5 ? 7 : 5);
            EXPECT_EQ(thrownBy([&] { r.scene()->callExcept(h.kaiki); }), std::string("ステージが") + h.word + "じゃないのにコールされているバグだよ");
        }
    }
    LocationRun r;
    r.enter(1);
    EXPECT_EQ(thrownBy([&] { r.scene()->callExcept(4); }), "bag_popがスタートしてないのにバッグに大量の目が選択されているぞ");
}

struct Waiting : LocationRun {
    Except_pop& p() { return Except_pop::shared(); }
    void start(int location, int kaiki, bool seenBefore = true)
    {
        enter(location);
        lightUp();
        if (seenBefore)
            save().setKaikiLog(kaiki, KaikiLogState::KAIKI_LOG_SEEN);
        ASSERT_TRUE(scene()->callExcept(kaiki));
        scene()->myLocationMC->kaikiPlayFlg = kaiki;
        g.frames(30); // the stage's clip fades in
    }
    static bool within(plat::DisplayObject* hit, plat::DisplayObject* o)
    {
        for (; hit; hit = hit->parent())
            if (hit == o)
                return true;
        return false;
    }
    /** A tap on a point of the stage's phenomenon clip (or a part of it) that takes the touch. */
    void tapHost()
    {
        plat::DisplayObject* o = scene()->myLocationMC->kaikiClip();
        // A clip whose figure `_in` alone takes the tap (the school's) is touched on the figure.
        if (auto* c = dynamic_cast<plat::Container*>(o); c && c->findChild("_in"))
            o = c->findChild("_in");
        plat::Rect b = o->getBounds(nullptr);
        auto& input = g.host().stage().input();
        for (double y = b.y; y < b.y + b.height; y += 4)
            for (double x = b.x; x < b.x + b.width; x += 4)
                if (plat::Point at = o->localToGlobal({x, y}); within(input.hitTarget(at.x, at.y), o)) {
                    g.host().tap(at.x, at.y);
                    return;
                }
        ADD_FAILURE() << "no point of " << o->name() << " takes a touch";
    }
};

TEST(HostedPhenomena, CryingEndsFiftyStepsAfterTheTapOnTheSign)
{
    Waiting w;
    w.start(3, 13);
    w.shot("hosted-13-sign");
    int cries = w.plays("baby");
    w.tapHost();
    int steps = 0;
    while (w.p().startFlg == 1 && steps < 100) {
        w.g.frames(1);
        ++steps;
    }
    EXPECT_EQ(steps, 50);
    EXPECT_EQ(w.plays("baby"), cries + 1);
    EXPECT_EQ(w.scene()->myLocationMC->kaikiPlayFlg, 0);
}

TEST(HostedPhenomena, TheSchoolGhostEndsWhenTheStageReportsItsEnd)
{
    Waiting w;
    w.start(2, 12);
    auto* school = dynamic_cast<School*>(w.scene()->myLocationMC);
    ASSERT_NE(school, nullptr);
    ASSERT_TRUE(w.g.runUntil([&] { return school->viewGhostFlg == 2; }, 200));
    w.shot("hosted-12-ghost");
    w.tapHost();
    ASSERT_TRUE(w.g.runUntil([&] { return w.p().startFlg == 0; }, 200));
    EXPECT_EQ(school->viewGhostFlg, 0);
    EXPECT_EQ(w.scene()->myLocationMC->kaikiPlayFlg, 0);
}

TEST(HostedPhenomena, TheMaskEndsByTheBackButtonOrTheLightAndTheVisitGoesOn)
{
    for (bool byLight : {false, true}) {
        SCOPED_TRACE(byLight ? "light" : "back");
        Waiting w;
        w.start(4, 14);
        ASSERT_EQ(w.scene()->hannya()->startFlg, 1);
        w.g.frames(20);
        w.shot("hosted-14-mask");
        w.tapAt(w.scene()->findChild(byLight ? "flashLight" : "back_btn"));
        ASSERT_TRUE(w.g.runUntil([&] { return w.p().startFlg == 0; }, 30));
        EXPECT_EQ(w.scene()->hannya()->startFlg, 0) << "hidden at the close";
        w.g.frames(30);
        EXPECT_NE(w.scene(), nullptr) << "still in the location";
    }
}

TEST(HostedPhenomena, ShadowTouchesReachTheStageWhileTheRedWomanCatchesThem)
{
    struct Case {
        int location, kaiki;
        bool reachesStage;
    };
    for (const Case& c : {Case{1, 11, true}, Case{8, 18, false}}) {
        SCOPED_TRACE(c.kaiki);
        Waiting w;
        w.start(c.location, c.kaiki);
        w.tapHost();
        w.g.frames(60);
        w.shot("hosted-" + std::to_string(c.kaiki) + "-follow-up");
        EXPECT_TRUE(w.p().busy) << "the follow-up holds the scene";
        plat::Point at = w.stagePoint(w.stage()->fieldObject(1));
        auto& input = w.g.host().stage().input();
        plat::DisplayObject* hit = input.hitTarget(at.x, at.y);
        bool inPlayer = false;
        for (plat::DisplayObject* o = hit; o; o = o->parent())
            inPlayer = inPlayer || o == &w.p();
        EXPECT_EQ(!inPlayer, c.reachesStage);
    }
}

// A follow-up clip may hold its last frame over the whole screen; the result
// card of a first meeting still comes on top of it and takes its close tap.
TEST(HostedPhenomena, TheResultCardAfterAFollowUpTakesItsCloseTap)
{
    const std::string close = "root.Except_pop._collect_kaiki_pop._dialog.close_btn";
    for (const Hosted& h : kHosted) {
        if (h.kaiki != 11 && h.kaiki != 16 && h.kaiki != 18 && h.kaiki != 19)
            continue;
        SCOPED_TRACE(h.kaiki);
        Waiting w;
        w.start(h.location, h.kaiki, false);
        w.tapHost();
        // The follow-up is answered with taps on the screen until the card is there
        // (the player counts a touch where the pointer moved to, so they are not all at one place).
        for (int f = 0; f < 1200 && !w.g.host().core().takesTaps(close); ++f) {
            if (f % 20 == 19)
                w.g.host().tap(f % 40 == 19 ? 300 : 340, 480);
            w.g.frames(1);
        }
        if (!w.g.host().core().takesTaps(close)) {
            plat::DisplayObject* card = w.g.host().stage().findByPath("root.Except_pop._collect_kaiki_pop");
            plat::Point c = w.g.host().core().pointOf(close, "test");
            plat::DisplayObject* hit = w.g.host().stage().input().hitTarget(c.x, c.y);
            ADD_FAILURE() << "the close button does not take the tap: the card is " << (card && card->visible() ? "shown" : "not shown") << " (player state " << w.p().statsFlg << ", started " << w.p().startFlg << ")"
                          << ", the touch reaches " << (hit ? hit->name() : std::string("nothing"));
            continue;
        }
        w.shot("hosted-" + std::to_string(h.kaiki) + "-result-card");
        w.g.frames(30);
        w.g.host().tap(close);
        EXPECT_TRUE(w.g.runUntil([&] { return w.p().startFlg == 0; }, 200)) << "the card closes and the player with it";
    }
}

TEST(HostedPhenomena, SuspensionWhileTheHostWaitsChangesNothing)
{
    Waiting w;
    w.start(9, 19);
    w.g.suspend();
    w.g.resume(5);
    w.g.frames(3);
    EXPECT_EQ(w.p().startFlg, 1);
    EXPECT_EQ(w.p().statsFlg, 191);
    w.tapHost();
    ASSERT_TRUE(w.g.runUntil([&] { return w.p().statsFlg == 196; }, 60)) << "the girl waits on her label";
    w.shot("hosted-19-girl");
    w.g.host().tap(300, 300);
    ASSERT_TRUE(w.g.runUntil([&] { return w.p().startFlg == 0; }, 60));
}

} // namespace

namespace {

// A roll for the bag's eyes while a stage's phenomenon waits could never start
// (the player is taken) and left the eyes over the bag for the whole visit.
TEST(HostedPhenomena, TheBagOpenedWhileAStageWaitsRollsNoEyes)
{
    Waiting w;
    w.start(3, 13);
    w.save().regist_kaikiNo = 4;
    w.tapAt(w.scene()->bag_btn);
    auto* bag = dynamic_cast<Base_pop*>(w.g.main()._bag_btn());
    ASSERT_TRUE(w.g.runUntil([&] { return bag->startFlg == 1; }, 10));
    w.g.frames(20);
    EXPECT_FALSE(bag->findChild("bagMC._in.eyesMC")->visible());
    EXPECT_EQ(w.save().regist_kaikiNo, 4) << "the request waits for an opening that can play it";
    EXPECT_EQ(w.p().playNo, 13);
    EXPECT_EQ(w.p().statsFlg, 131);
}

} // namespace

// Phenomena in a location: the scene starts the shared player on a replay
// request or an unseen result card, steps it first, passes suspension on and
// releases it when it goes; the player gives the stage's flags back at its close.
#include "LocationRun.h"

#include "game/field/LocationArea.h"
#include "game/phenomena/CollectKaiki_pop.h"
#include "game/phenomena/Except_pop.h"
#include "game/phenomena/KaikiLogState.h"

namespace {

constexpr int kShelter = 5; // the shelter, and its picture diary

struct AtShelter : LocationRun {
    AtShelter(int replay)
    {
        save().regist_kaikiNo = replay;
        enter(kShelter);
    }
    Except_pop& player() { return Except_pop::shared(); }
    /** Taps the diary's pages through to its end (each touch on a point of its own). */
    void turnAllPages()
    {
        for (int i = 0; i < 8; ++i) {
            g.host().tap(100 + 20 * i, 200);
            g.frames(2);
        }
    }
};

TEST(LocationPhenomena, AReplayRequestOfThisLocationPlaysWithTheStageWaitingAndEndsWithItsCard)
{
    AtShelter s(kShelter);
    s.g.frames(2);
    Except_pop& p = s.player();
    ASSERT_EQ(p.startFlg, 1);
    EXPECT_TRUE(p.myUser.is(s.scene()));
    EXPECT_EQ(p.playNo, kShelter);
    EXPECT_EQ(s.save().regist_kaikiNo, 0) << "the request is taken";
    EXPECT_EQ(s.scene()->myLocationMC->kaikiPlayFlg, kShelter);
    EXPECT_EQ(s.save().getKaikiLog(kShelter), KaikiLogState::KAIKI_LOG_HASSEI);
    EXPECT_TRUE(s.scene()->busy);

    s.turnAllPages();
    ASSERT_EQ(p.resultCard().startFlg, 1) << "a tap after the last page ends it";
    EXPECT_EQ(s.save().getKaikiLog(kShelter), KaikiLogState::KAIKI_LOG_COLLECTED);
    p.resultCard().closeFlg = 1;
    s.g.frames(25);
    EXPECT_EQ(p.startFlg, 0);
    EXPECT_EQ(p.endFlg, 0) << "read and cleared by the scene";
    EXPECT_EQ(s.scene()->myLocationMC->kaikiPlayFlg, 0);
    EXPECT_FALSE(s.scene()->busy);
}

TEST(LocationPhenomena, APendingCardIsGivenOnEntering)
{
    LocationRun s;
    s.save().setKaikiLog(9, KaikiLogState::KAIKI_LOG_HASSEI);
    s.enter(kShelter);
    s.g.frames(2);
    EXPECT_EQ(Except_pop::shared().resultCard().startFlg, 1);
    EXPECT_EQ(Except_pop::shared().resultCard().playedKaikiNo, 9);
}

TEST(LocationPhenomena, ComingBackFromTheBackgroundEndsThePerformance)
{
    AtShelter s(kShelter);
    s.g.frames(5);
    s.g.suspend();
    s.g.resume(30);
    s.g.frames(1);
    EXPECT_EQ(s.save().getKaikiLog(kShelter), KaikiLogState::KAIKI_LOG_COLLECTED);
    EXPECT_EQ(s.player().resultCard().startFlg, 1);
}

TEST(LocationPhenomena, LeavingTheLocationReleasesThePlayer)
{
    AtShelter s(kShelter);
    s.g.frames(5);
    ASSERT_EQ(s.player().startFlg, 1);
    s.g.scenes().toTaikiFukki();
    ASSERT_TRUE(s.g.finishChange());
    EXPECT_EQ(s.player().startFlg, 0);
    EXPECT_FALSE(s.player().myUser.get());
    EXPECT_EQ(s.player().kaikiMC(), nullptr);
    EXPECT_EQ(s.save().getKaikiLog(kShelter), KaikiLogState::KAIKI_LOG_HASSEI) << "its card comes later";
}

} // namespace

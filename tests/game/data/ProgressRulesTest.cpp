/*
 * Puts a save state into known situations and checks what it derives from them, such as the story
 * step, order completeness, unlocks, cooling times and endings. The stores live in memory, and
 * time, the ad state and the last touch come from fixture members that a test changes before it
 * asks again. Several tests change one state step by step, so later lines rely on what earlier
 * ones set. Materials are numbered three to a location: object k of location a is material (a - 1)
 * * 3 + k.
 */
#include "DataFixture.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Declaration order matters: the save state is built last, from the registry, the store and
// lambdas that read this object's fields, and is destroyed first. The clock is installed globally,
// so TearDown has to remove it before the member it points to is gone.
struct ProgressRules : ::testing::Test {
    void SetUp() override { plat::setClock(&clock); }
    void TearDown() override { plat::setClock(nullptr); }

    plat::ManualClock clock{1'800'000'000'000};
    Pro pro{fixture::texts()};
    std::unique_ptr<plat::PersistentStore> store = plat::StoreDirectory::memory("omu");
    int64_t touchedAt = 0;
    bool adsLive = true;
    Savedata sd{pro, *store, {.sinsaCheck = [this] { return adsLive; }, .sawattaTime = [this] { return touchedAt; }}};
};

TEST_F(ProgressRules, StoryStepIsOneMoreThanTheHighestFilledStep)
{
    // A gap does not stop the count: {5, 6, 0, 8} fills steps 1, 2 and 4, so the highest is 4 and
    // the answer 5. Entries are stored one index up, as index 0 is no step.
    struct Case { std::vector<int> history; int step; } cases[] = {
        {{}, 1},
        {{5}, 2},
        {{5, 6, 0, 8}, 5},      // step 3 empty
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9}, 12},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 12},
    };
    for (const Case& c : cases) {
        auto st = plat::StoreDirectory::memory("omu");
        std::vector<int> h(12, 0);
        for (size_t i = 0; i < c.history.size(); ++i) h[i + 1] = c.history[i];
        st->set("historyLogArray", plat::StoreValue::ints(h));
        Savedata s(pro, *st);
        EXPECT_EQ(s.story_step(), c.step);
    }
}

TEST_F(ProgressRules, DeliveriesAdvanceTheStepUpToTheEnding)
{
    for (int s = 1; s <= 11; ++s) {
        EXPECT_EQ(sd.story_step(), s);
        sd.addNewHistory(3 * s - 2);
    }
    EXPECT_EQ(sd.story_step(), 12) << "after eleven deliveries the ending follows";
    EXPECT_THROW(sd.addNewHistory(31), plat::DeveloperError) << "nothing is offered after the last step";
    EXPECT_EQ(sd.getHistories().size(), 12u);
}

TEST_F(ProgressRules, OrderCompletenessAndNeededAmounts)
{
    // Fixture order 2 wants material 2 x1, 3 x2, 4 x3.
    EXPECT_FALSE(sd.checkOrderQualified()) << "no open order";
    for (int m : {0, 2, 5}) EXPECT_EQ(sd.checkItemNecessaryAmount(m), -1) << "no open order, material " << m;

    sd.setOrderNo(2);
    sd.setSozaiStock(2, 1);
    sd.setSozaiStock(3, 2);
    sd.setSozaiStock(4, 2);
    // 1 means the stock covers the order, 0 that it falls short, -1 that the material is not
    // wanted. Material 4 has 2 of 3, hence 0.
    struct Case { int material, amount; } cases[] = {{2, 1}, {3, 1}, {4, 0}, {5, -1}, {0, -1}};
    for (const auto& c : cases) EXPECT_EQ(sd.checkItemNecessaryAmount(c.material), c.amount) << "material " << c.material;
    EXPECT_FALSE(sd.checkOrderQualified()) << "one short";
    sd.setSozaiStock(4, 3);
    EXPECT_TRUE(sd.checkOrderQualified()) << "stock equal to the count";
}

TEST(ProgressRulesKinds, OneAndTwoKindOrdersQualify)
{
    MasterTexts t = fixture::texts();
    std::string orders = t.text("ordermasta");
    // Replaces the first record with an order for 2 of material 5 alone. Its 0,0 pairs must count
    // as satisfied, or a one-kind order could never be completed.
    orders.replace(0, orders.find('\r'), "1,一種,内容,5,2,0,0,0,0,0,0,1,1");
    t.set("ordermasta", orders);
    Pro pro(std::move(t));
    auto store = plat::StoreDirectory::memory("omu");
    Savedata sd(pro, *store);
    sd.setOrderNo(1);
    sd.setSozaiStock(5, 1);
    EXPECT_FALSE(sd.checkOrderQualified());
    EXPECT_EQ(sd.checkItemNecessaryAmount(0), -1) << "the empty slots' material 0 is not wanted";
    sd.setSozaiStock(5, 2);
    EXPECT_TRUE(sd.checkOrderQualified());
}

TEST_F(ProgressRules, UnlocksComeOnePerCallLowestFirst)
{
    EXPECT_EQ(sd.checkUnlockNewArea(), 0);
    // Order 7 opens location 5 (step 3's orders); orders 25 and 28 together open 10.
    for (int o : {25, 7, 28}) sd.addNewHistory(o);
    // Locations 5 and 10 are both due, and order 25 came before 7, so the lower location wins, not
    // the earlier delivery. The next one is reported once the caller has recorded this unlock.
    int first = sd.checkUnlockNewArea();
    EXPECT_EQ(first, 5);
    EXPECT_EQ(sd.checkUnlockNewArea(), 5) << "asking changes nothing";
    sd.setAreaKaihouLogs(first, 1);
    EXPECT_EQ(sd.checkUnlockNewArea(), 10);
    sd.setAreaKaihouLogs(10, 1);
    EXPECT_EQ(sd.checkUnlockNewArea(), 0);
    // The reset empties the delivery history, so locking 10 again makes it a candidate without
    // orders 25 and 28 to open it.
    sd.toHistoryReset();
    sd.setAreaKaihouLogs(10, 0);
    EXPECT_EQ(sd.checkUnlockNewArea(), 0) << "only this playthrough's deliveries count";
}

TEST_F(ProgressRules, CollectedTotalsAndStageLevels)
{
    // Location 2 owns materials 4 to 6, so 10 + 20 + 30 counts and the 99 of material 7 does not.
    sd.setHaveItemLogs(4, 10);
    sd.setHaveItemLogs(5, 20);
    sd.setHaveItemLogs(6, 30);
    sd.setHaveItemLogs(7, 99);
    EXPECT_EQ(sd.getAreaHaveItemSUM(2), 60);
    EXPECT_EQ(sd.getAreaHaveItemSUM(11), 0) << "no such location, nothing read out of range";
    EXPECT_EQ(sd.calcTotalStageLv(), 2);
    sd.setNotifyChangeBgFlg(1, 3);
    sd.setAreaKaihouLogs(4, 2);
    sd.setNotifyChangeBgFlg(4, 2);
    EXPECT_EQ(sd.calcTotalStageLv(), 3 + 1 + 2);
}

TEST_F(ProgressRules, CoolingTime)
{
    const double now = static_cast<double>(clock.wallMs());
    // Material 4 (location 2, object 1) cools 240 s; material 3 (location 1, object 3) 180 s.
    const double never = -1;
    // Elapsed time is cut to whole seconds before it is subtracted: 59.9 s counts as 59 and leaves
    // 1, 90.5 s counts as 90 and leaves 90 of 180. The cut goes toward zero, so a break half a
    // second ahead gives 180, not 181.
    struct Case { const char* name; int area, object; double brokeAgoMs; int left; } cases[] = {
        {"never broken", 2, 1, never, 0},
        {"just broken", 2, 1, 0, 240},
        {"59.9 s of a 60 s cooling", 1, 1, 59'900, 1},
        {"60.0 s of a 60 s cooling", 1, 1, 60'000, 0},
        {"long ago", 1, 3, 10'000'000, 0},
        {"half way", 1, 3, 90'500, 90},
        {"clock set back by an hour", 2, 1, -3'600'000, 240 + 3600},
        {"clock set back by half a second", 1, 3, -500, 180},
        {"clamped location and object", 0, 0, 30'000, 30},
    };
    for (const Case& c : cases) {
        int a = std::clamp(c.area, 1, 10), k = std::clamp(c.object, 1, 3);
        // A stored 0 means never broken. The write uses clamped ids and the query below the raw
        // ones, so the last row tests the query's own clamping.
        sd.setAreaObjectTime(a, k, c.brokeAgoMs == never ? 0 : now - c.brokeAgoMs);
        EXPECT_EQ(sd.calcCoolingTime(c.area, c.object, now), c.left) << c.name;
    }
    EXPECT_EQ(sd.getMustCoolTime(2, 1), 240);
    EXPECT_EQ(sd.getMustCoolTime(10, 3), 1800);
}

TEST_F(ProgressRules, AClockSetBackLengthensTheCountdownAndLeavesTheBreakTime)
{
    const double brokeAt = static_cast<double>(clock.wallMs());
    sd.setAreaObjectTime(2, 1, brokeAt); // broke now; cools 240 s
    clock.setWallMs(clock.wallMs() - 3'600'000); // the phone's clock goes back an hour
    EXPECT_EQ(sd.calcCoolingTime(2, 1, static_cast<double>(clock.wallMs())), 240 + 3600);
    EXPECT_EQ(sd.getCalcRePopCompleteSec(), 240 + 3600) << "the reminder waits for the larger value";
    EXPECT_DOUBLE_EQ(sd.getAreaObjectTime(2, 1), brokeAt) << "the stored break time stays";
    clock.setWallMs(static_cast<int64_t>(brokeAt) + 200'000); // and forward again, 200 s after the break
    EXPECT_EQ(sd.calcCoolingTime(2, 1, static_cast<double>(clock.wallMs())), 40) << "the countdown it had goes on";
    clock.advance(40'000);
    EXPECT_EQ(sd.calcCoolingTime(2, 1, static_cast<double>(clock.wallMs())), 0) << "whole one cooling time after the break";
    // About 1e15 seconds would be left, far beyond an int, so the result has to stop at the
    // largest int.
    sd.setAreaObjectTime(2, 1, 1e18); // a break time no clock reaches
    EXPECT_EQ(sd.calcCoolingTime(2, 1, static_cast<double>(clock.wallMs())), std::numeric_limits<int>::max());
}

TEST_F(ProgressRules, RePopCompleteIsTheLongestCoolingLeftNow)
{
    EXPECT_EQ(sd.getCalcRePopCompleteSec(), 0) << "every object whole";
    const double now = static_cast<double>(clock.wallMs());
    sd.setAreaObjectTime(1, 1, now - 10'000);  // 60 s cooling, 50 left
    sd.setAreaObjectTime(3, 2, now - 100'000); // material 8: 480 s, 380 left
    sd.setAreaObjectTime(10, 3, now - 1'900'000); // material 30: 1800 s, whole
    EXPECT_EQ(sd.getCalcRePopCompleteSec(), 380);
}

TEST_F(ProgressRules, TapFlagAnswersOncePerTouch)
{
    // A touch time of 0 stands for no touch. A true answer uses the touch up until a new time
    // arrives.
    EXPECT_FALSE(sd.checkTapFlg()) << "no touch yet";
    touchedAt = 1500;
    EXPECT_TRUE(sd.checkTapFlg());
    EXPECT_FALSE(sd.checkTapFlg()) << "the same touch";
    touchedAt = 2200;
    EXPECT_TRUE(sd.checkTapFlg());
}

TEST_F(ProgressRules, ReviewGate)
{
    struct Case { bool ads; int review, revYudo; bool offered; } cases[] = {
        {true, 0, 0, true}, {false, 0, 0, false}, {true, 1, 0, false}, {true, 0, 1, false},
    };
    for (const auto& c : cases) {
        adsLive = c.ads;
        store->set("review", plat::StoreValue(c.review));
        store->set("rev_yudoFlg", plat::StoreValue(c.revYudo));
        EXPECT_EQ(sd.willReviewYudo(), c.offered) << c.ads << c.review << c.revYudo;
    }
    Pro p(fixture::texts());
    auto st = plat::StoreDirectory::memory("omu");
    EXPECT_FALSE(Savedata(p, *st).willReviewYudo()) << "without the ad manager's answer, no invitation";

    // Restores the state that offers an invitation, so the false below can come from yudoEnd
    // alone.
    store->set("review", plat::StoreValue(0));
    store->set("rev_yudoFlg", plat::StoreValue(0));
    adsLive = true;
    sd.yudoEnd();
    EXPECT_FALSE(sd.willReviewYudo()) << "answered once, never again";
}

TEST_F(ProgressRules, ContainHistoryAndEnding)
{
    EXPECT_TRUE(sd.checkContainHistory(0)) << "no prerequisite";
    EXPECT_FALSE(sd.checkContainHistory(32));
    // Order 33 outranks 32: with both delivered the ending is 14. With neither it is 12, and 31
    // makes no difference.
    struct Case { std::vector<int> delivered; int ending; } cases[] = {
        {{}, 12}, {{31}, 12}, {{32}, 13}, {{33}, 14}, {{32, 33}, 14},
    };
    for (const Case& c : cases) {
        for (int o = 1; o <= 33; ++o) sd.setOrderClearList(o, 0);
        for (int o : c.delivered) sd.setOrderClearList(o, 2);
        EXPECT_EQ(sd.getEndingNo(), c.ending);
    }
}

} // namespace

#include "DataFixture.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

namespace {

struct ProRules : ::testing::Test {
    Pro pro{fixture::texts()};
    std::unique_ptr<plat::PersistentStore> store = plat::StoreDirectory::memory("omu");
    Savedata sd{pro, *store};
};

TEST_F(ProRules, InterceptRollsOneInBunboAndThenStaysPendingWithoutRolling)
{
    plat::random().seed(2024);
    int calls = 0;
    while (!pro.checkIntercept()) ++calls;
    ++calls; // the hit drew a number too
    EXPECT_EQ(pro.interceptFlg, 1);

    // Pending: every further tap answers true and draws nothing.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(pro.checkIntercept());
    plat::Random replay(2024);
    for (int i = 0; i < calls; ++i) replay.nextDouble();
    EXPECT_EQ(plat::random().nextDouble(), replay.nextDouble()) << "no roll while a phenomenon is pending";

    // Over many taps the hits come near 1 in 250.
    plat::random().seed(99);
    int hits = 0;
    const int taps = 250 * 400;
    for (int i = 0; i < taps; ++i) {
        pro.interceptFlg = 0; // the scene on top takes each phenomenon
        hits += pro.checkIntercept() ? 1 : 0;
    }
    EXPECT_GT(hits, 330);
    EXPECT_LT(hits, 470);
}

// Phenomenon table rows for the eligibility cases: place, total level, own-location level.
struct KaikiRow { int place, totalLv, areaLv; };

MasterTexts withKaiki(const std::vector<KaikiRow>& rows)
{
    MasterTexts t = fixture::texts();
    std::vector<std::string> ls;
    for (int k = 1; k <= 20; ++k) {
        KaikiRow r = k <= static_cast<int>(rows.size()) ? rows[k - 1] : KaikiRow{0, 99, 0};
        if (k == 4) r = {100, 0, 0};
        const int hosted[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 0, 6, 0, 8, 9, 0};
        if (hosted[k - 1]) r = {hosted[k - 1], 99, 0};
        ls.push_back(std::to_string(k) + ",怪奇,"+ std::to_string(r.place) + ",説明," + std::to_string(r.totalLv) + "," +
                     std::to_string(r.areaLv) + ",0,条件");
    }
    t.set("kaikiMasta", fixture::lines(ls));
    return t;
}

TEST(KaikiHasseiArray, EligibilityByPlaceAndLevels)
{
    // Phenomena 1..10 (4 is the bag's); 11 and above are out of reach (total level 99).
    Pro pro(withKaiki({
        {3, 2, 1},   // 1: location 3, reachable
        {3, 3, 1},   // 2: total level too high
        {0, 2, 0},   // 3: anywhere
        {0, 0, 0},   // 4: (the bag)
        {0, 0, 1},   // 5: anywhere but needs an own level: never eligible
        {4, 0, 0},   // 6: location 4 only
        {98, 0, 0},  // 7: the well
        {99, 1, 0},  // 8: the map
        {3, 0, 2},   // 9: location 3 at level 2
        {0, -1, -1}, // 10: anywhere, conditions below zero
    }));
    auto store = plat::StoreDirectory::memory("omu");
    Savedata sd(pro, *store);
    // Fresh: locations 1 and 2 unlocked at level 1, so the total level is 2.
    ASSERT_EQ(sd.calcTotalStageLv(), 2);

    struct Case { const char* name; int place; std::vector<int> expected; } cases[] = {
        {"location 3", 3, {1, 3, 10}},
        {"location 4", 4, {3, 6, 10}},
        {"the well", 98, {3, 7, 10}},
        {"the map", 99, {3, 8, 10}},
        {"location 5", 5, {3, 10}},
        {"the bag's place is asked by nobody", 100, {3, 4, 10}},
    };
    for (const Case& c : cases) EXPECT_EQ(pro.getKaikiHasseiArray(c.place), c.expected) << c.name;

    // A locked location adds nothing to the total; its own level still counts for its phenomena.
    sd.setNotifyChangeBgFlg(3, 2);
    EXPECT_EQ(pro.getKaikiHasseiArray(3), (std::vector<int>{1, 3, 9, 10}));
    sd.setNotifyChangeBgFlg(5, 3);
    EXPECT_EQ(sd.calcTotalStageLv(), 2);
    sd.setAreaKaihouLogs(3, 1);
    EXPECT_EQ(sd.calcTotalStageLv(), 4);
    EXPECT_EQ(pro.getKaikiHasseiArray(3), (std::vector<int>{1, 2, 3, 9, 10}));
}

TEST(KaikiHasseiArray, CanBeEmpty)
{
    Pro pro(withKaiki({}));
    auto store = plat::StoreDirectory::memory("omu");
    Savedata sd(pro, *store);
    EXPECT_TRUE(pro.getKaikiHasseiArray(98).empty());
}

TEST(KaikiHasseiArray, NeedsTheSaveState)
{
    Pro pro(fixture::texts());
    EXPECT_THROW(pro.getKaikiHasseiArray(98), plat::DeveloperError);
}

struct RecordingList : OrderListView {
    std::array<OrderListSlot, 4> slots{};
    std::string title = "old";
    void setOrderSlot(int slot, const OrderListSlot& s) override { slots[slot] = s; }
    void setOrderTitle(const std::string& t) override { title = t; }
};

TEST(ReloadListMC, ShowsStockAgainstTheOpenOrder)
{
    MasterTexts t = fixture::texts();
    // Order 1 wants 2 of material 5 and 3 of material 7; slot 3 unused.
    std::string orders = t.text("ordermasta");
    orders.replace(0, orders.find('\r'), "1,二種,内容,5,2,7,3,0,0,0,0,1,1");
    t.set("ordermasta", orders);
    Pro pro(std::move(t));
    auto store = plat::StoreDirectory::memory("omu");
    Savedata sd(pro, *store);

    RecordingList list;
    list.slots[1] = {9, true, true, 1, 1};
    pro.reload_listMC(list);
    EXPECT_EQ(list.title, "") << "no open order";
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(list.slots[i], OrderListSlot{}) << "slot " << i;

    sd.setOrderNo(1);
    sd.setSozaiStock(5, 2);
    sd.setSozaiStock(7, 1);
    pro.reload_listMC(list);
    EXPECT_EQ(list.title, "二種");
    EXPECT_EQ(list.slots[1], (OrderListSlot{5, true, false, 0, 0})) << "enough: check mark";
    EXPECT_EQ(list.slots[2], (OrderListSlot{7, false, true, 1, 3})) << "short: counter stock / required";
    EXPECT_EQ(list.slots[3], OrderListSlot{}) << "an unused slot shows nothing";
}

TEST(CharNameColor, FirstMatchingRuleWins)
{
    struct Case { const char* speaker; const char* colour; } cases[] = {
        {"NONE", "#CCCCCC"}, {"", "#CCCCCC"}, {"僕", "#CCCCCC"},
        {"お婆さん", "#692FB2"}, {"村人B", "#692FB2"}, {"青年B", "#692FB2"},
        {"少年", "#99150A"}, {"少年の母", "#99150A"},
        {"母さん", "#0A9796"}, {"父さん", "#0A9360"}, {"女の子", "#0A9360"},
        {"井戸", "#999999"}, {"男の子", "#2940A0"}, {"青年A", "#2940A0"}, {"村人E", "#2940A0"},
        {"影", "#999999"}, {"NONE2", "#CCCCCC"},
    };
    for (const auto& c : cases) EXPECT_EQ(Pro::getCharNameColor(c.speaker), c.colour) << c.speaker;
}

} // namespace

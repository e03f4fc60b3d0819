/*
 * Saves progress to a store in a temporary directory, opens it again as the next launch of the app
 * would, and checks what survived. A value passes three stages: a setter changes the save state, a
 * save puts it into the store's record, and a flush writes the record to disk. That is why tests
 * end one Launch, often by closing its scope, before they read the result through another. Further
 * tests cover values of the wrong shape or size, the clamping of ids and counts, the reset between
 * playthroughs and the hook that fires on the first progress.
 */
#include "DataFixture.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using plat::StoreValue;

// One launch of the app: a store object on the file, the registry and the save state.
struct Launch {
    // Members are initialised in the order of their declaration, so the registry and the store
    // stand before the save state that is built on them, and they are destroyed after it. Keep
    // that order when adding members.
    explicit Launch(const fixture::TempDir& dir, Savedata::Hooks hooks = {})
        : store(dir.openStore()), sd(pro, *store, std::move(hooks))
    {
    }
    Pro pro{fixture::texts()};
    std::unique_ptr<plat::PersistentStore> store;
    Savedata sd;
};

TEST(SavedataStore, AFreshInstallReadsTheDefaults)
{
    fixture::TempDir dir;
    Launch app(dir);
    const Savedata& sd = app.sd;
    for (int a = 1; a <= 10; ++a) {
        EXPECT_EQ(sd.getAreaKaihouLogs(a), a <= 2 ? 1 : 0) << "location " << a;
        EXPECT_EQ(sd.getNotifyChangeBgFlg(a), 1);
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(sd.getAreaObjectTime(a, k), 0);
    }
    EXPECT_EQ(sd.story_step(), 1);
    EXPECT_EQ(sd.orderNo(), 0);
    EXPECT_EQ(sd.getFirstTalkFlg(), 0);
    EXPECT_EQ(sd.getGameClearCnt(), 0);
    for (int m = 1; m <= 30; ++m) EXPECT_EQ(sd.getSozaiStock(m) + sd.getHaveItemLogs(m) + sd.getNewItemViewLogs(m), 0);
    for (int o = 1; o <= 33; ++o) EXPECT_EQ(sd.getOrderClearList(o), 0);
    for (int k = 1; k <= 20; ++k) EXPECT_EQ(sd.getKaikiLog(k), 0);
    EXPECT_EQ(app.store->getInt("rev_yudoFlg", -1), 0) << "filled by the constructor";
    // Ids count from 1, so ten locations take 11 rows and eleven story steps 12 entries, with
    // index 0 spare.
    EXPECT_EQ(app.store->get("areaObjectTimeArray")->asArray().size(), 11u);
    EXPECT_EQ(app.store->get("historyLogArray")->asArray().size(), 12u);

    // The defaults are filled into the record only: nothing reaches the disk before a flush.
    app.store.reset();
    // A second store on the same directory reads the disk afresh, so the missing key shows that
    // closing the first store wrote nothing either.
    EXPECT_FALSE(dir.openStore()->has("sozai_stocks"));
}

TEST(SavedataStore, EveryGameKeyRoundTripsThroughTheRealStore)
{
    fixture::TempDir dir;
    const double brokeAt = 1'800'000'123'456.0; // beyond 32 bits: must stay a real
    {
        Launch app(dir);
        Savedata& sd = app.sd;
        sd.setFirstTalkFlg(1);
        sd.setOrderNo(17);
        sd.setMementoClearedPopFlg(2);
        sd.setMementoMainStoryPlayFlg(5);
        sd.setGameClearCnt(3);
        for (int m = 1; m <= 30; ++m) {
            // The factors keep the values below their caps, at most 210 of 999 for stock and 3000
            // of 9999 for lifetime totals, and differ from id to id, so a clamp or a shifted index
            // would show.
            sd.setSozaiStock(m, m * 7);
            sd.setHaveItemLogs(m, m * 100);
            sd.setNewItemViewLogs(m, m % 2);
        }
        for (int a = 1; a <= 10; ++a) {
            sd.setAreaKaihouLogs(a, a % 3);
            // Levels start at 1 here because a stored 0 would read back as 1 and break the
            // comparison.
            sd.setNotifyChangeBgFlg(a, 1 + a % 3);
            for (int k = 1; k <= 3; ++k) sd.setAreaObjectTime(a, k, brokeAt + a * 10 + k);
        }
        for (int o : {4, 8, 12, 16}) sd.addNewHistory(o);
        for (int o = 1; o <= 33; ++o) sd.setOrderClearList(o, o % 3);
        for (int n = 1; n <= 14; ++n) sd.setMainStoryClearFlg(n, n % 3);
        for (int k = 1; k <= 20; ++k) sd.setKaikiLog(k, k % 4);
        sd._save("全部のキーを保存");
    }
    Launch again(dir);
    const Savedata& sd = again.sd;
    EXPECT_EQ(sd.getFirstTalkFlg(), 1);
    EXPECT_EQ(sd.orderNo(), 17);
    EXPECT_EQ(sd.getMementoClearedPopFlg(), 2);
    EXPECT_EQ(sd.getMementoMainStoryPlayFlg(), 5);
    EXPECT_EQ(sd.getGameClearCnt(), 3);
    for (int m = 1; m <= 30; ++m) {
        EXPECT_EQ(sd.getSozaiStock(m), m * 7);
        EXPECT_EQ(sd.getHaveItemLogs(m), m * 100);
        EXPECT_EQ(sd.getNewItemViewLogs(m), m % 2);
    }
    for (int a = 1; a <= 10; ++a) {
        EXPECT_EQ(sd.getAreaKaihouLogs(a), a % 3);
        EXPECT_EQ(sd.getNotifyChangeBgFlg(a), 1 + a % 3);
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(sd.getAreaObjectTime(a, k), brokeAt + a * 10 + k);
    }
    // Four deliveries fill steps 1 to 4 and leave index 0 alone, which makes the next step 5.
    EXPECT_EQ(sd.getHistories(), (std::vector<int>{0, 4, 8, 12, 16, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sd.story_step(), 5);
    for (int o = 1; o <= 33; ++o) EXPECT_EQ(sd.getOrderClearList(o), o % 3);
    for (int n = 1; n <= 14; ++n) EXPECT_EQ(sd.getMainStoryClearFlg(n), n % 3);
    for (int k = 1; k <= 20; ++k) EXPECT_EQ(sd.getKaikiLog(k), k % 4);

    // The kinds stay as they are: ints are ints, break times reals.
    EXPECT_TRUE(again.store->get("orderNo")->isInt());
    EXPECT_TRUE(again.store->get("sozai_stocks")->asArray()[5].isInt());
    EXPECT_TRUE(again.store->get("areaObjectTimeArray")->asArray()[4].asArray()[2].isNumber());
    EXPECT_EQ(again.store->get("sozai_stocks")->asArray().size(), 31u);
}

TEST(SavedataStore, AStoreWrittenWithOtherCountsIsReadAsFarAsTheCountsGo)
{
    fixture::TempDir dir;
    {
        auto store = dir.openStore();
        // 31 entries reach ids 0 to 30, so orders 31 to 33 have no stored value and must read 0.
        std::vector<int> clears(31, 2); // written when there were 30 orders
        store->set("orderClearList", StoreValue::ints(clears));
        std::vector<int> stocks(41, 0); // and once with 40 materials
        // Id 35 lies beyond the 30 materials in use; it is planted to see that a later save keeps
        // it.
        stocks[35] = 77;
        stocks[3] = 5;
        store->set("sozai_stocks", StoreValue::ints(stocks));
        store->set("haveItemLogs", StoreValue(12)); // an int where an array belongs
        StoreValue::Array times(11, StoreValue(StoreValue::Array{0.0, 0.0, 0.0, 0.0}));
        // Object 1 holds text, object 2 a usable time, and object 3 is past the end of the row. A
        // bad element must cost only itself, so 5000 is still read below.
        times[2] = StoreValue(StoreValue::Array{0.0, StoreValue("abc"), 5000.0}); // text, and one element short
        times[7] = StoreValue(3);                                                   // not an array
        store->set("areaObjectTimeArray", StoreValue(times));
        store->set("notifyAreaChangedArray", StoreValue::ints({1, 0, 2}));
        store->flush();
    }
    Launch app(dir);
    Savedata& sd = app.sd;
    EXPECT_EQ(sd.getOrderClearList(30), 2);
    for (int o : {31, 32, 33}) EXPECT_EQ(sd.getOrderClearList(o), 0) << "order " << o;
    EXPECT_EQ(sd.getSozaiStock(3), 5);
    EXPECT_EQ(sd.getHaveItemLogs(1), 0) << "a key of the wrong shape reads as missing";
    EXPECT_EQ(sd.getAreaObjectTime(2, 1), 0) << "a break time that is not a number reads 0";
    EXPECT_EQ(sd.calcCoolingTime(2, 1, 1e12), 0) << "so that object is whole";
    EXPECT_EQ(sd.getAreaObjectTime(2, 2), 5000);
    EXPECT_EQ(sd.getAreaObjectTime(2, 3), 0);
    EXPECT_EQ(sd.getNotifyChangeBgFlg(1), 1) << "a stored level 0 reads as 1";
    EXPECT_EQ(sd.getNotifyChangeBgFlg(2), 2);
    EXPECT_EQ(sd.getNotifyChangeBgFlg(5), 1) << "a missing level takes its default";

    // Saving this makes the clear list grow from 31 to 34 entries, while the stock list, longer
    // than needed, must not be cut down to 31.
    sd.setOrderClearList(33, 1);
    sd._save("件数の違うストアに保存");
    StoreValue::Array clears = app.store->get("orderClearList")->asArray();
    ASSERT_EQ(clears.size(), 34u) << "orders 31..33 are written from now on";
    EXPECT_EQ(clears[33].asInt(), 1);
    StoreValue::Array stocks = app.store->get("sozai_stocks")->asArray();
    ASSERT_EQ(stocks.size(), 41u) << "extra elements are left untouched";
    EXPECT_EQ(stocks[35].asInt(), 77);
}

TEST(SavedataStore, AccessorsClampIdsAndCounts)
{
    Pro pro(fixture::texts());
    auto store = plat::StoreDirectory::memory("omu");
    Savedata sd(pro, *store);

    // Stock ids clamp to 0..30, so index 0 is a usable slot here: -1 and -7 both land on it, and
    // 31 and 99 land on 30. Counts clamp to 0..999. Rows reuse slots, so each is checked right
    // after its write.
    struct StockCase { int id, set, readId, reads; } stocks[] = {
        {1, 1000, 1, 999}, {2, -3, 2, 0}, {-1, 8, 0, 8}, {31, 9, 30, 9}, {99, 4, 30, 4}, {0, 6, -7, 6},
    };
    for (const auto& c : stocks) {
        sd.setSozaiStock(c.id, c.set);
        EXPECT_EQ(sd.getSozaiStock(c.readId), c.reads) << "stock id " << c.id << " set " << c.set;
    }
    sd.setHaveItemLogs(1, 10000);
    EXPECT_EQ(sd.getHaveItemLogs(1), 9999);
    sd.setHaveItemLogs(0, 5); // lifetime totals clamp to 1..SOZAI_NUMS
    EXPECT_EQ(sd.getHaveItemLogs(1), 5);
    sd.setHaveItemLogs(2, -1);
    EXPECT_EQ(sd.getHaveItemLogs(2), 0);

    // These ids clamp to 1 at the low end, not to 0 as stock ids do: order 0 lands on 1 and order
    // 40 on 33.
    sd.setOrderClearList(0, 2);
    EXPECT_EQ(sd.getOrderClearList(1), 2);
    sd.setOrderClearList(40, 1);
    EXPECT_EQ(sd.getOrderClearList(33), 1);
    sd.setMainStoryClearFlg(15, 1);
    EXPECT_EQ(sd.getMainStoryClearFlg(14), 1);
    sd.setKaikiLog(-2, 3);
    EXPECT_EQ(sd.getKaikiLog(1), 3);
    sd.setKaikiLog(21, 2);
    EXPECT_EQ(sd.getKaikiLog(20), 2);
    sd.setNewItemViewLogs(31, 1);
    EXPECT_EQ(sd.getNewItemViewLogs(30), 1);
    sd.setAreaKaihouLogs(11, 2);
    EXPECT_EQ(sd.getAreaKaihouLogs(10), 2);
    sd.setAreaObjectTime(0, 9, 1234.5);
    EXPECT_EQ(sd.getAreaObjectTime(1, 3), 1234.5);
    sd.setAreaObjectHP(12, 2, 4);
    EXPECT_EQ(sd.getAreaObjectHP(10, 2), 4);
    sd.setAreaObjectHP(3, 7, 2); // held inside the table, never out of it
    EXPECT_EQ(sd.getAreaObjectHP(3, 3), 2);
    // Order number 0 means that no order is open, so a negative number ends there.
    sd.setOrderNo(-4);
    EXPECT_EQ(sd.orderNo(), 0);
    EXPECT_EQ(sd.setNotifyChangeBgFlg(4, 3), 3);
    EXPECT_EQ(sd.getNotifyChangeBgFlg(4), 3);

    std::vector<int> h = sd.getHistories();
    h[1] = 9;
    EXPECT_EQ(sd.getHistories()[1], 0) << "the history is handed out as a copy";
}

// A save edited by hand may hold any int. It loads as it is; what the game adds
// to it and sums from it must neither overflow nor come back smaller.
TEST(SavedataStore, ATamperedSavesCountsNeitherOverflowNorShrink)
{
    constexpr int MAX = INT_MAX, MIN = INT_MIN;
    // Sums stop at the int limits: INT_MAX + 9 stays INT_MAX, and INT_MIN + INT_MIN stays INT_MIN.
    // Adding to a stock or lifetime total stops at the cap but does not pull down a value already
    // above it: stock 999 stays 999, and 1000 stays 1000. Negative ones come back as 0. The clear
    // count has no such floor and goes from INT_MIN to INT_MIN + 1; at the top it stops at
    // INT_MAX.
    struct Case {
        const char* what;
        int stock1, logs1, logs2, logs3, level1, clears; // stored: location 1's materials and level, the clears
        int sum, totalLv;                                // read at load (locations 1 and 2 are open; 2 is at level 1)
        int stockAfter, logsAfter, clearsAfter;          // after a pick-up of material 1 and a clear, saved and loaded
    } cases[] = {
        {"a real save", 5, 7, 2, 0, 2, 1, 9, 3, 6, 8, 2},
        {"a real save at the limits", 999, 9999, 9999, 9999, 4, 0, 29997, 5, 999, 9999, 1},
        {"a total at INT_MAX beside nine more", 0, MAX, 9, 0, 1, 0, MAX, 2, 1, MAX, 1},
        {"every total at INT_MAX", 0, MAX, MAX, MAX, 1, 0, MAX, 2, 1, MAX, 1},
        {"stock, total and clears at INT_MAX", MAX, MAX, 0, 0, 1, MAX, MAX, 2, MAX, MAX, MAX},
        {"one below INT_MAX", MAX - 1, MAX - 1, 1, 0, 1, MAX - 1, MAX, 2, MAX - 1, MAX - 1, MAX},
        {"just past the limits", 1000, 10000, 0, 0, 1, 0, 10000, 2, 1000, 10000, 1},
        {"a level at INT_MAX", 0, 0, 0, 0, MAX, 0, 0, MAX, 1, 1, 1},
        {"counts at INT_MIN", MIN, MIN, MIN, 0, 1, MIN, MIN, 2, 0, 0, MIN + 1},
    };
    for (const Case& c : cases) {
        fixture::TempDir dir;
        {
            auto store = dir.openStore();
            // Levels are filled with 1, so location 2 adds 1 to the total: level 2 at location 1
            // gives 3. The unlock key is left out, and its default opens locations 1 and 2.
            std::vector<int> stocks(31, 0), logs(31, 0), levels(11, 1);
            stocks[1] = c.stock1;
            logs[1] = c.logs1;
            logs[2] = c.logs2;
            logs[3] = c.logs3;
            levels[1] = c.level1;
            store->set("sozai_stocks", StoreValue::ints(stocks));
            store->set("haveItemLogs", StoreValue::ints(logs));
            store->set("notifyAreaChangedArray", StoreValue::ints(levels));
            store->set("clear_cnt", StoreValue(c.clears));
            store->flush();
        }
        {
            // This launch must end before the next one opens, so that the final checks read the
            // disk and not values still in memory.
            Launch app(dir);
            Savedata& sd = app.sd;
            EXPECT_EQ(sd.getSozaiStock(1), c.stock1) << c.what << ": loads as it is";
            EXPECT_EQ(sd.getHaveItemLogs(1), c.logs1) << c.what;
            EXPECT_EQ(sd.getAreaHaveItemSUM(1), c.sum) << c.what;
            EXPECT_EQ(sd.calcTotalStageLv(), c.totalLv) << c.what;
            sd.addSozaiStock(1, 1);
            sd.addHaveItemLogs(1, 1);
            sd.addGameClearCnt();
            sd._save("改ざんされた件数に加算");
        }
        Launch again(dir);
        EXPECT_EQ(again.sd.getSozaiStock(1), c.stockAfter) << c.what;
        EXPECT_EQ(again.sd.getHaveItemLogs(1), c.logsAfter) << c.what;
        EXPECT_EQ(again.sd.getGameClearCnt(), c.clearsAfter) << c.what;
    }
}

TEST(SavedataStore, NewItemLogWaitsForTheNextFlush)
{
    fixture::TempDir dir;
    auto app = std::make_unique<Launch>(dir);
    app->sd.setNewItemViewLogs(5, 1);
    app->sd._saveNewItemLog();
    EXPECT_EQ(app->store->get("newItemViewLogs")->asArray()[5].asInt(), 1) << "in the record at once";
    // An empty list, not one of 31 zeros, shows that the constructor's defaults were still waiting
    // in the record too.
    EXPECT_EQ(dir.openStore()->getInts("newItemViewLogs").size(), 0u) << "but not on disk";
    // A flush writes the whole record, not just the keys that yudoEnd itself changes.
    app->sd.yudoEnd(); // another writer's flush carries it
    EXPECT_EQ(dir.openStore()->getInts("newItemViewLogs").at(5), 1);
}

TEST(SavedataStore, SuspensionSavesChangesMadeBetweenSaves)
{
    fixture::TempDir dir;
    const double brokeAt = 1'800'000'000'000.0;
    // Both launches make the same changes through this lambda, so the suspension save is the one
    // difference between them.
    auto touch = [&](Savedata& sd) {
        sd.setAreaObjectTime(3, 2, brokeAt); // a field object broke
        sd.setNewItemViewLogs(7, 1);         // a first-find card was shown
        sd.setAreaKaihouLogs(1, 2);          // a first visit
        sd.setKaikiLog(5, 3);                // the book marked a phenomenon seen
    };
    {
        // Ended in the background without the suspension save: those changes are lost.
        Launch app(dir);
        touch(app.sd);
    }
    {
        Launch app(dir);
        // Shows that the first launch left nothing behind; otherwise the values found at the end
        // could have come from it.
        EXPECT_EQ(app.sd.getAreaObjectTime(3, 2), 0);
        touch(app.sd);
        app.sd._saveOnChudan();
    }
    Launch again(dir);
    EXPECT_EQ(again.sd.getAreaObjectTime(3, 2), brokeAt);
    EXPECT_EQ(again.sd.getNewItemViewLogs(7), 1);
    EXPECT_EQ(again.sd.getAreaKaihouLogs(1), 2);
    EXPECT_EQ(again.sd.getKaikiLog(5), 3);
}

TEST(SavedataStore, PlaythroughResetKeepsCollectionsAndClearsThePlaythrough)
{
    fixture::TempDir dir;
    {
        Launch app(dir);
        Savedata& sd = app.sd;
        // A delivery is noted in two places: the history, which belongs to this playthrough, and
        // the clear list, which outlasts it. The last check, on order 7, holds because it is
        // answered from the clear list.
        for (int o : {1, 4, 7}) {
            sd.addNewHistory(o);
            sd.setOrderClearList(o, 2);
        }
        sd.setOrderNo(10);
        sd.setMementoMainStoryPlayFlg(4);
        sd.setFirstTalkFlg(1);
        sd.setGameClearCnt(1);
        sd.setMementoClearedPopFlg(1);
        sd.setSozaiStock(4, 12);
        sd.setHaveItemLogs(4, 40);
        sd.setNewItemViewLogs(4, 1);
        sd.setAreaKaihouLogs(5, 2);
        sd.setNotifyChangeBgFlg(2, 3);
        sd.setMainStoryClearFlg(3, 1);
        sd.setKaikiLog(9, 2);
        sd.setAreaObjectTime(6, 1, 123456.0);
        // Saved before the reset, so the disk holds the old values and the save after the reset
        // has to overwrite them there.
        sd._save("途中まで");

        sd.toHistoryReset();
        EXPECT_EQ(sd.story_step(), 1) << "at once, before any save";
        sd._save("ゲームクリア");
    }
    Launch app(dir);
    const Savedata& sd = app.sd;
    // Zeroed: this playthrough.
    EXPECT_EQ(sd.story_step(), 1);
    EXPECT_EQ(sd.getHistories(), std::vector<int>(12, 0));
    EXPECT_EQ(sd.orderNo(), 0);
    EXPECT_EQ(sd.getMementoMainStoryPlayFlg(), 0);
    EXPECT_EQ(sd.getFirstTalkFlg(), 0);
    EXPECT_EQ(sd.getSozaiStock(4), 0);
    EXPECT_EQ(sd.getAreaObjectTime(6, 1), 0);
    // Kept: the collections and everything across playthroughs.
    EXPECT_EQ(sd.getGameClearCnt(), 1);
    EXPECT_EQ(sd.getMementoClearedPopFlg(), 1);
    EXPECT_EQ(sd.getHaveItemLogs(4), 40);
    EXPECT_EQ(sd.getNewItemViewLogs(4), 1);
    EXPECT_EQ(sd.getAreaKaihouLogs(5), 2);
    EXPECT_EQ(sd.getNotifyChangeBgFlg(2), 3);
    EXPECT_EQ(sd.getOrderClearList(4), 2);
    EXPECT_EQ(sd.getMainStoryClearFlg(3), 1);
    EXPECT_EQ(sd.getKaikiLog(9), 2);
    EXPECT_TRUE(sd.checkContainHistory(7)) << "deliveries of earlier playthroughs still count";
}

TEST(SavedataStore, TheFirstProgressSwitchesTheInterstitialOn)
{
    // callsAfter is the total since the launch, not the number added later: with a clear already
    // counted the hook fires during construction and not again, so both columns hold 1.
    struct Case {
        const char* name;
        int storedOp;      // -1: no key
        int storedClears;
        bool deliver;      // a delivery and a save after the start
        int callsAtStart;
        int callsAfter;
    } cases[] = {
        {"fresh install, no progress", -1, 0, false, 0, 0},
        {"first delivery", 0, 0, true, 0, 1},
        {"a clear already counted", 0, 1, false, 1, 1},
        {"already switched on", 1, 2, true, 0, 0},
    };
    for (const Case& c : cases) {
        fixture::TempDir dir;
        // The fresh-install row skips this block, so its launch meets a directory without a store,
        // not keys that hold 0.
        if (c.storedOp >= 0 || c.storedClears) {
            auto store = dir.openStore();
            if (c.storedOp >= 0) store->set("op", StoreValue(c.storedOp));
            store->set("clear_cnt", StoreValue(c.storedClears));
            store->flush();
        }
        int calls = 0;
        Launch app(dir, {.onFirstProgress = [&] { ++calls; }});
        EXPECT_EQ(calls, c.callsAtStart) << c.name;
        if (c.deliver) {
            app.sd.addNewHistory(1);
            app.sd._save("納品");
            // The progress is still there at this second save, so a hook tied to progress alone
            // would fire twice; op being 1 has to hold it back.
            app.sd._save("もう一度");
        }
        EXPECT_EQ(calls, c.callsAfter) << c.name << ": at most once";
        // The conditional takes the whole || expression as its test: 1 is expected if the hook ran
        // or if op was stored as 1.
        EXPECT_EQ(app.store->getInt("op"), c.callsAfter || c.storedOp == 1 ? 1 : 0) << c.name;
    }
}

TEST(SavedataStore, OpStaysOnAfterAReset)
{
    fixture::TempDir dir;
    int calls = 0;
    {
        Launch app(dir, {.onFirstProgress = [&] { ++calls; }});
        app.sd.addNewHistory(2);
        app.sd._save("納品");
        // With the history emptied and no clear counted, no progress is left that could switch op
        // on again, so its 1 has to survive the reset by itself.
        app.sd.toHistoryReset();
        app.sd._save("リセット");
        EXPECT_EQ(app.store->getInt("op"), 1);
    }
    Launch again(dir, {.onFirstProgress = [&] { ++calls; }});
    EXPECT_EQ(again.store->getInt("op"), 1) << "the reset's flush carried it to disk";
    // Both launches share this counter. Still 1 means that the second start found op at 1 and left
    // the hook alone.
    EXPECT_EQ(calls, 1);
}

} // namespace

// Three whole playthroughs on one store, played with taps from a first launch:
// every story step to the first ending, then two more rounds that take the
// special wishes when the well offers them and reach the other two endings.
// After each delivery the saved game on disk is checked.
#include "GameLaunch.h"
#include "PlayDriver.h"
#include "StoreCheck.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Store {
    fs::path dir = fs::temp_directory_path() / ("well-playthrough-" + std::to_string(::getpid()));
    Store() { fs::remove_all(dir); fs::create_directories(dir); }
    ~Store() { std::error_code ec; fs::remove_all(dir, ec); }
};

/**
 * Plays until the game-clear card of a playthrough has closed (or, with
 * deliveries > 0, until that many orders are delivered); returns the ending seen.
 */
int playThrough(GameLaunch& g, PlayDriver& d, int round, long maxFrames, size_t deliveries = 0)
{
    Savedata& sd = *g.main().savedata;
    const int clearsBefore = sd.getGameClearCnt();
    size_t delivered = 0;
    int ending = 0;
    while (sd.getGameClearCnt() == clearsBefore && (deliveries == 0 || delivered < deliveries)) {
        if (d.frames() > maxFrames) {
            ADD_FAILURE() << "round " << round << " stuck at step " << sd.story_step() << ", order " << sd.orderNo()
                          << " in " << g.scenes().currentClass() << "; last: " << d.lastAction();
            return 0;
        }
        int stepBefore = sd.story_step();
        int orderBefore = sd.orderNo();
        d.step();
        if (std::getenv("WELL_PLAY_TRACE") && (d.frames() % 500 < 5 || (std::getenv("WELL_PLAY_ALL") && d.frames() >= std::atol(std::getenv("WELL_PLAY_ALL")))))
            std::fprintf(stderr, "%ld step %d order %d %s: %s clears %d\n", d.frames(), sd.story_step(), sd.orderNo(),
                         g.scenes().currentClass().c_str(), d.lastAction().c_str(), sd.getGameClearCnt());
        if (sd.getMementoMainStoryPlayFlg() >= 12)
            ending = sd.getMementoMainStoryPlayFlg();
        if (sd.story_step() == stepBefore + 1 && orderBefore != 0) {
            ++delivered;
            int order = orderBefore;
            EXPECT_TRUE(sd.checkContainHistory(order)) << "order " << order;
            EXPECT_EQ(sd.orderNo(), 0) << "order " << order << " stays open after its delivery";
            EXPECT_EQ(sd.getOrderClearList(order), 1) << "order " << order;
            for (int m = 1; m <= 30; ++m)
                EXPECT_GE(sd.getSozaiStock(m), 0) << "material " << m;
            for (const std::string& p : checkSavedGame(g.host().storeDir()))
                ADD_FAILURE() << "after order " << order << " of round " << round << ": " << p;
        }
    }
    for (const std::string& p : checkSavedGame(g.host().storeDir()))
        ADD_FAILURE() << "after the clear of round " << round << ": " << p;
    return ending;
}

} // namespace

TEST(Playthrough, FromAFirstLaunchThroughTheFirstFiveDeliveries)
{
    Store store;
    GameLaunch g(store.dir.string());
    PlayDriver d(g, {});
    Savedata& sd = *g.main().savedata;
    playThrough(g, d, 1, 30'000, 5); // drawn frame by frame, as a player's screen is
    EXPECT_EQ(sd.story_step(), 6);
    for (int order : sd.getHistories())
        EXPECT_GE(order, 0);
    EXPECT_EQ(sd.getGameClearCnt(), 0);
}

TEST(Playthrough, ThreeRoundsOnOneStoreReachAllThreeEndings)
{
    Store store;
    GameLaunch g(store.dir.string());
    g.host().core().setDrawEachFrame(false); // nothing here looks at the pictures
    PlayDriver d(g, {});
    Savedata& sd = *g.main().savedata;

    EXPECT_EQ(playThrough(g, d, 1, 150'000), 12);
    EXPECT_EQ(sd.getGameClearCnt(), 1);
    EXPECT_EQ(sd.story_step(), 1) << "a clear starts a new playthrough";

    d.prefer({32});
    EXPECT_EQ(playThrough(g, d, 2, 250'000), 13);
    EXPECT_TRUE(sd.checkContainHistory(32));
    d.prefer({33});
    EXPECT_EQ(playThrough(g, d, 3, 350'000), 14);
    EXPECT_TRUE(sd.checkContainHistory(33));
    EXPECT_EQ(sd.getGameClearCnt(), 3);
}

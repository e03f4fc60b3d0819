// The title in the whole game: the reset button's rule, and the one-time
// prompts of a start on a system that is not iOS.
#include "GameRun.h"

#include "game/data/Savedata.h"
#include "game/scenes/TitleScene.h"
#include "game/services/ads/AdManager.h"
#include "game/frame/MySound.h"
#include "game/frame/MySoundManager.h"
#include "game/frame/SoundMaster.h"

#include <gtest/gtest.h>

namespace {

// Runs the whole game up to its title and checks which parts of the title show and what its first
// start leaves in the store and the ad counters. Each test owns a fresh GameRun; startedTitle
// drives it until TitleScene has started, within a limit of 200, and hands back the current scene.
// The pointer is null if another kind of scene is current.
TitleScene* startedTitle(GameRun& g)
{
    EXPECT_TRUE(g.runUntil([&] { return g.started("TitleScene"); }, 200));
    return dynamic_cast<TitleScene*>(g.scenes().currentScene());
}

} // namespace

TEST(Title, TheResetButtonShowsOnlyOnceADeliveryHasBeenMade)
{
    GameRun g;
    TitleScene* title = startedTitle(g);
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->child("titleMovie.reset_btn")->visible()) << "a new playthrough has nothing to reset";

    Savedata& save = *g.main().savedata;
    save.addNewHistory(1);
    save._save("test");
    // The history entry goes in before this change because the check below is made on a newly
    // built title, and the old pointer is replaced with it.
    g.scenes().toScene("TitleScene"); // the title is built anew each time
    title = startedTitle(g);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->child("titleMovie.reset_btn")->visible());
}

TEST(Title, AFirstStartElsewhereThanIOSRegistersAtOnceAndShowsNoOwnAd)
{
    GameRun g;
    startedTitle(g);
    EXPECT_EQ(g.main().so->getInt("pushFlg"), 1) << "registered at the title's start";
    EXPECT_EQ(g.main().adManager->zengamenCnt, 1) << "the registration counts as the own full-screen ad";
    EXPECT_FALSE(g.main().adManager->_is_disp_jishaZengamen());
    EXPECT_EQ(g.main().sceneController->pushCnt, 1);
}

TEST(Title, TheMovieHoldsOnItsLastFrameAndTheMusicPlays)
{
    GameRun g;
    TitleScene* title = startedTitle(g);
    auto* movie = title->child<plat::MovieClip>("titleMovie");
    // Five frames more than the movie's length pass its end from any starting frame, so a clip
    // that ran on would be found still playing.
    g.frames(movie->totalFrames() + 5);
    EXPECT_EQ(movie->currentFrame(), movie->totalFrames());
    EXPECT_FALSE(movie->isPlaying());
    EXPECT_FALSE(title->child("titleMovie.blackMC")->visible()) << "the black cover has left";
    EXPECT_EQ(g.main().soundMaster->manager().findBGM("titlebgm")->playFlg(), 1);
}

// The notebook scene: its section buttons, its settings button and the
// routing of a filed replay request to the scene of the phenomenon's place.
#include "NotebookFixture.h"

#include "game/data/KaikiMasta.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SceneController.h"
#include "game/phenomena/Kaiki_pop.h"
#include "game/popups/Diary_pop.h"
#include "game/popups/Setting_pop.h"
#include "platform/display/MovieClip.h"

namespace {

// Gives the lowest-numbered phenomenon of a place, or 0 when there is none; numbers start at 1, so
// 0 cannot be mistaken for a find.
int kaikiAt(const Pro& pro, int place)
{
    for (int k = 1; k <= pro.KAIKI_NUMS; ++k)
        if (pro.getKaikiMasta(k).getHasseiAreaNo() == place)
            return k;
    return 0;
}

} // namespace

TEST(NotebookRouting, EachPlaceGoesToTheSceneThatPlaysIt)
{
    struct Case {
        int place;
        const char* scene;
    };
    // 50 is no place: the phenomenon table refuses it when read, and it never reaches a location.
    const Case cases[] = {{0, "GameScene"}, {98, "GameScene"}, {100, "GameScene"}, {99, "MapScene"}, {50, "GameScene"}, {11, "GameScene"}};
    for (const Case& c : cases)
        EXPECT_EQ(NoteScene::sceneForPlace(c.place), c.scene) << c.place;
    // Locations run from 1 to 10 inclusive; their neighbours 0 and 11 in the table above both fall
    // to GameScene.
    for (int area = 1; area <= 10; ++area)
        EXPECT_EQ(NoteScene::sceneForPlace(area), "LocationScene") << area;
}

TEST(NotebookRouting, AFiledRequestLeavesForItsPlaceAndStaysFiled)
{
    struct Case {
        int place;
        const char* scene;
    };
    for (const Case c : {Case{98, "GameScene"}, Case{99, "MapScene"}, Case{4, "LocationScene"}, Case{100, "GameScene"}}) {
        AtNotebook n;
        int kaiki = kaikiAt(n.pro(), c.place);
        ASSERT_NE(kaiki, 0) << "the content has a phenomenon of place " << c.place;
        // Cleared first, so the number checked after the change can only come from the routing.
        n.g.main().selectLocateNo = 0;
        // Setting the field is all it takes to file a request: the running notebook picks it up in
        // its next frame, without a tap.
        n.save().regist_kaikiNo = kaiki;
        n.g.frames(1);
        EXPECT_TRUE(n.g.scenes().isChanging());
        ASSERT_TRUE(n.g.finishChange());
        EXPECT_TRUE(n.g.started(c.scene)) << c.place;
        // The request has to survive the change, because the scene being entered still needs to
        // read it.
        EXPECT_EQ(n.save().regist_kaikiNo, kaiki) << "the scene of the place plays it";
        if (std::string(c.scene) == "LocationScene") {
            EXPECT_EQ(n.g.main().selectLocateNo, c.place);
            // A visit begun on the map keeps that map waiting; one begun here has none to return
            // to.
            EXPECT_TRUE(n.g.scenes().getTaikiClass().empty()) << "no map held underneath";
        }
    }
}

TEST(Notebook, BackGoesToTheWell)
{
    AtNotebook n;
    // The fixture clears the audio events once the notebook runs, so sounds from entering it are
    // not counted.
    EXPECT_EQ(n.plays("notebgm"), 0);
    n.tap(n.note->child("back_btn"));
    EXPECT_EQ(n.plays("putglass"), 1);
    ASSERT_TRUE(n.g.finishChange());
    EXPECT_TRUE(n.g.started("GameScene"));
}

TEST(Notebook, ASectionHidesTheButtonsAndTheSettingsButtonHidesOnlyWhileItIsBusy)
{
    AtNotebook n;
    auto* bg = n.note->child<plat::MovieClip>("_bg");
    plat::DisplayObject* kaikiBtn = n.note->child("kaiki_btn");
    plat::DisplayObject* diaryBtn = n.note->child("diary_btn");
    plat::DisplayObject* settingBtn = n.note->child("setting_btn");
    EXPECT_EQ(bg->currentFrame(), 1);
    EXPECT_TRUE(kaikiBtn->visible());

    n.tap(kaikiBtn);
    // tap() already ran the frame that takes the tap; this one lets the notebook follow the book's
    // new state.
    n.g.frames(1);
    Kaiki_pop* book = n.note->book();
    EXPECT_EQ(book->startFlg, 1);
    EXPECT_EQ(bg->currentFrame(), 2);
    EXPECT_FALSE(kaikiBtn->visible());
    EXPECT_FALSE(diaryBtn->visible());
    EXPECT_FALSE(n.note->child("ad_feed.feed_waku")->visible()) << "no ads in this run";
    EXPECT_TRUE(settingBtn->visible());

    n.g.frames(10);
    n.tap(book->child("listMC1")); // phenomenon 1, not met: the condition dialog
    n.g.frames(1);
    EXPECT_TRUE(book->busy);
    // The settings button follows the book's busy flag, not startFlg: it stays visible while the
    // book is merely open.
    EXPECT_FALSE(settingBtn->visible()) << "hidden while a dialog of the book is open";

    n.tap(book->child("joken_pop._dialog._in.close_btn"));
    n.g.frames(1);
    EXPECT_TRUE(settingBtn->visible());
    n.tap(book->child("close_btn"));
    n.g.frames(1);
    EXPECT_EQ(book->startFlg, 0);
    EXPECT_EQ(bg->currentFrame(), 1);
    EXPECT_TRUE(kaikiBtn->visible());
    EXPECT_TRUE(diaryBtn->visible());
    EXPECT_FALSE(n.note->busy);
}

TEST(Notebook, TheSettingsDialogHoldsTheNotebook)
{
    AtNotebook n;
    n.tap(n.note->child("setting_btn"));
    n.g.frames(1);
    // The dialog is reached through main, not as a child of the notebook, which only turns busy
    // while it is open.
    auto* settings = dynamic_cast<Setting_pop*>(n.g.main()._setting_btn());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->startFlg, 1);
    EXPECT_TRUE(n.note->busy);
    n.tap(n.note->child("kaiki_btn")); // under the dialog: nothing opens
    EXPECT_EQ(n.note->book()->startFlg, 0);
    // Lets the dialog finish opening before its close button is tapped.
    n.g.frames(8);
    n.tap(settings->child("_dialog._in.close_btn"));
    EXPECT_TRUE(n.g.runUntil([&] { return settings->startFlg == 0; }, 20));
    // The notebook needs one more frame to notice the closed dialog and drop its own busy flag.
    n.g.frames(1);
    EXPECT_FALSE(n.note->busy);
}

TEST(Notebook, LeavingReleasesItsSections)
{
    AtNotebook n;
    n.tap(n.note->child("diary_btn"));
    n.g.frames(1);
    // Leaving with a section still open is the harder case, since its taps are registered as well
    // as the notebook's own.
    EXPECT_EQ(n.note->diary()->startFlg, 1);
    n.g.scenes().toScene("GameScene");
    EXPECT_EQ(n.plays("notebgm"), 0);
    ASSERT_TRUE(n.g.finishChange());
    EXPECT_TRUE(n.g.started("GameScene"));
    // The click manager belongs to main and outlives the scene, so a record left in it would refer
    // to a button that has gone.
    EXPECT_EQ(n.g.main().myClickManager->recordCount(), 0u) << "no tap of the notebook is left";
}

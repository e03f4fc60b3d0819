// The well in the whole game, driven as a player would: the chain of
// automatic pop-ups, the fade before the talk box, the order-list slots and
// the way to the map. The well's pop-up trace lists the pop-ups it opened; a
// player finishing a story or card is played by closing it as its own close
// does (_stop).
#include "GameRun.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/popups/TalkBox_pop.h"
#include "game/scenes/GameScene.h"
#include "platform/sound/FakeAudioBackend.h"

#include "game/popups/Check_pop.h"
#include "game/popups/Qualified_pop.h"
#include "game/scenes/SozaiMC.h"
#include "game/services/ads/AdManager.h"
#include "platform/text/TextField.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>

namespace {

using Trace = std::vector<std::string>;

// Starts the game, waits for the title, and gives the tests a well plus the steps a player takes
// in it. The usual order is: set the save state, call enter() or enterIdle(), then use the
// helpers. They read the well pointer, so none of them may run before one of those two calls.
struct AtWell {
    GameRun g;
    GameScene* well = nullptr;
    plat::Ref<plat::DisplayObject> keep;
    explicit AtWell(GameRunOptions o = {}) : g(std::move(o))
    {
        // A constructor cannot hold an ASSERT, which returns from its function, so a title that
        // never starts is only recorded as a failure and the test goes on.
        EXPECT_TRUE(g.runUntil([&] { return g.started("TitleScene"); }, 200));
    }
    /** The well built anew (the first start when called once). */
    GameScene* enter()
    {
        g.scenes().toScene("GameScene");
        EXPECT_TRUE(g.finishChange());
        // The cast gives null when the current scene is not a GameScene; enter() then returns
        // null, which the first-start test asserts against.
        well = dynamic_cast<GameScene*>(g.scenes().currentScene());
        keep = plat::Ref<plat::DisplayObject>(well); // readable after the well has gone (to the title)
        return well;
    }
    /** The well after its first start's story and talk have been had. */
    GameScene* enterIdle()
    {
        // Only raises the flag. A test that has already set it higher, such as 10 for nine
        // delivered orders, keeps its value, and no main story opens on entry.
        if (save().getMementoMainStoryPlayFlg() < 1)
            save().setMementoMainStoryPlayFlg(1);
        // These flags must be in place before enter(), because the chain of pop-ups starts with
        // the well: on a fresh save the trace already holds "story 1" when enter() returns.
        save().setFirstTalkFlg(1);
        save()._save("test");
        // Progress switches the interstitial on; these tests look at the well alone.
        InterAdMC* inter = g.main().adManager->interAdMC();
        inter->setSceneChangeOn(false);
        inter->setHouchiOn(false);
        enter();
        g.frames(2);
        // Two frames are enough for the chain to find nothing to open. A failure here means that
        // the save state prepared by the test still triggers a pop-up, whose name is printed.
        EXPECT_FALSE(well->busy) << "open: " << (openPop() ? openPop()->name() : "nothing");
        return well;
    }
    /** The pop-up of the chain on top, if one is open. */
    Base_pop* openPop() const
    {
        // The first open name in this order wins, so a main story is closed before an order's
        // story beneath it. The talk box is not in the list and has to be closed by talking. The
        // type test comes before startFlg is read, so a child that is not found is skipped.
        for (const char* name : {"story_pop", "order_story_pop", "talk_pop", "unlock_pop", "break_pop"})
            if (auto* p = well->findChild<Base_pop>(name); p && p->startFlg == 1)
                return p;
        return nullptr;
    }
    /** Finishes every pop-up the chain opens, top first, until the well is free. */
    void finishPops(int rounds = 40)
    {
        // Each round closes at most one pop-up and then gives the chain two frames to open the
        // next, so 40 rounds are 80 frames. The limit turns an endless chain into a failure
        // instead of a hang.
        for (int r = 0; r < rounds; ++r) {
            if (Base_pop* p = openPop())
                p->_stop();
            g.frames(2);
            // No open pop-up is not enough, since the well can stay busy between two of them. The
            // scene check covers the endings, which leave for the title, where the old well need
            // not become free.
            if (!openPop() && (!well->busy || g.scenes().currentScene() != well))
                return;
        }
        ADD_FAILURE() << "the chain did not end";
    }
    Savedata& save() { return *g.main().savedata; }
    /** Taps the bubble and waits until the talk box is open and the fade has gone. */
    void openTalkBox()
    {
        g.host().tap("root.GameScene.fukidashiMC");
        // Both conditions are needed: the box opens at full black, while the cover still has to
        // fade back. The fade takes 15 + 12 = 27 frames, well inside the limit of 60.
        EXPECT_TRUE(g.runUntil([&] { return well->talkBox()->startFlg == 1 && well->fadeoutFlg == 0; }, 60));
    }
    plat::Point centreOf(const plat::DisplayObject* o)
    {
        // The bounds are taken in the stage's coordinates, the same ones that press, move and
        // release use, so the centre can be passed to them directly.
        plat::Rect b = o->getBounds(&g.host().stage());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    /** The open order delivered as a player does: talk, yes, every material dragged into the well. */
    void handOver()
    {
        openTalkBox();
        // Patterns 2 and 4 are the talks that lead to the hand-over question, the latter for
        // orders 32 and 33. The open order must therefore be fully in stock before this is called;
        // otherwise the talk is the cancel question, pattern 3.
        EXPECT_TRUE(well->talkBox()->myPattern == 2 || well->talkBox()->myPattern == 4);
        handOverFromQuestion();
        // A failed ASSERT leaves only this helper, not the test that called it, so later failures
        // in the same test may just follow from this one.
        ASSERT_TRUE(g.runUntil([&] { return well->talkBox()->startFlg == 0; }, 400)) << "the last line, the fade and the hold";
        g.frames(1);
    }
    /** From the hand-over question typed to the hand-over's close (the last line then types). */
    void handOverFromQuestion()
    {
        TalkBox_pop* t = well->talkBox();
        advanceTalk(); // the hand-over question opens
        // The yes button is tapped only once the question has reached step 2; its startFlg alone
        // is set earlier in the opening.
        ASSERT_TRUE(g.runUntil([&] { return t->checkPop()->_step == 2; }, 60));
        g.host().tap("root.GameScene.talk_box_pop.check_pop._dialog._in.yes_btn");
        ASSERT_TRUE(g.runUntil([&] { return t->qualifiedPop()->startFlg == 1; }, 60));
        Qualified_pop* q = t->qualifiedPop();
        // Slots count from 1 to ICONS inclusive, as icon() and delivered() expect.
        for (int i = 1; i <= Qualified_pop::ICONS; ++i) {
            if (q->icon(i)->getDataIndex() <= 0)
                continue; // an empty slot cannot be dragged
            EXPECT_DOUBLE_EQ(q->icon(i)->scaleX(), 1.5) << "icons rest at 1.5";
            plat::Point p = centreOf(q->icon(i));
            g.host().press(p.x, p.y);
            g.frames(1);
            // Drags straight up by 30 units a frame and stops as soon as the well takes the icon.
            // From y = 700 the moves are 670, 640, 610, 580 and 550; 520 is no longer above the
            // bound, so the loop ends there.
            for (double y = p.y - 30; y > 520; y -= 30) {
                g.host().move(p.x, y);
                g.frames(1);
                if (q->delivered(i))
                    break;
            }
            g.host().release(p.x, 500);
            g.frames(1);
            EXPECT_TRUE(q->delivered(i)) << "icon " << i;
        }
        // Nothing closes the hand-over by hand: it ends by itself once the filled slots are
        // delivered, and the talk box then types its last line.
        ASSERT_TRUE(g.runUntil([&] { return q->startFlg == 0; }, 60)) << "the hand-over closes after its flights";
        g.frames(1);
    }
    /** The talk box's text as shown, without the typewriter's line breaks. */
    std::string shownText() const
    {
        std::string out;
        // Dropping single bytes is harmless to Japanese text, because in UTF-8 the values of \r
        // and \n never occur inside a multi-byte character.
        for (char ch : well->talkBox()->child<plat::TextField>("talkbox.in_box.in_txt")->text())
            if (ch != '\r' && ch != '\n')
                out += ch;
        return out;
    }
    /** Waits until the line is shown and the box has opened, then taps it. */
    void advanceTalk()
    {
        TalkBox_pop* t = well->talkBox();
        // A tap during typing only completes the line, and a tap during the box's opening
        // animation does nothing. Waiting for both to end makes the one tap below advance the
        // talk.
        EXPECT_TRUE(g.runUntil([&] { return !t->isTyping() && t->talkboxMC()->currentFrame() == t->talkboxMC()->totalFrames(); }, 400));
        g.host().tap("root.GameScene.talk_box_pop.talkbox");
        g.frames(1);
    }
};

} // namespace

// Starts from an untouched save, so it uses enter() and not enterIdle(), which would mark the
// story and the first talk as already had.
TEST(Well, TheFirstStartPlaysMainStoryOneThenTheFirstTalk)
{
    AtWell s;
    GameScene* well = s.enter();
    ASSERT_NE(well, nullptr);
    EXPECT_EQ(well->popTrace(), (Trace{"story 1"}));
    // Checked while the story is still open: both story flags are set when it starts. The first
    // talk differs, as its flag is set at the end.
    EXPECT_EQ(s.save().getMementoMainStoryPlayFlg(), 1);
    EXPECT_EQ(s.save().getMainStoryClearFlg(1), 1);
    s.g.frames(30);
    EXPECT_TRUE(well->busy) << "the story holds the well";
    s.finishPops();
    EXPECT_EQ(well->popTrace(), (Trace{"story 1", "talk 1"}));
    EXPECT_EQ(s.save().getFirstTalkFlg(), 1) << "the first talk sets its flag when it ends";
    // A second Savedata over the same store shows what was written there, apart from the values
    // the running game holds in memory. Later tests use the same check.
    Savedata reread(*s.g.main().pro, *s.g.main().so);
    EXPECT_EQ(reread.getFirstTalkFlg(), 1) << "and saves it";
    s.g.frames(30);
    EXPECT_EQ(well->popTrace().size(), 2u) << "nothing is asked again";
    EXPECT_FALSE(well->busy);
}

TEST(Well, TheFadeBeforeTheTalkBoxTakesFifteenFramesToBlackAndTwelveBack)
{
    AtWell s;
    GameScene* well = s.enterIdle();
    plat::DisplayObject* cover = well->child("fadeoutMC");
    s.g.host().tap("root.GameScene.fukidashiMC");
    s.g.frames(1); // the tap is taken: the fade starts at 0
    EXPECT_EQ(s.g.host().audio().playCount("putglass"), 1);
    std::vector<double> alphas;
    // The empty test lets the first sample be taken before the cover is known to be visible. The
    // loop ends with the first hidden frame, stored as -1, and the bound of 40 stops it if the
    // cover never hides.
    while (alphas.size() < 40 && (alphas.empty() || cover->visible())) {
        s.g.frames(1);
        alphas.push_back(cover->visible() ? cover->alpha() : -1);
    }
    // The 27 samples are 15 on the way to black, 11 on the way back and the one hidden frame. The
    // frame that took the tap is not among them.
    ASSERT_EQ(alphas.size(), 27u) << "15 frames to black, then 12 back";
    // Sample k - 1 belongs to frame k: alphas[0] is 1/15 and alphas[14] is 1, full black.
    for (int k = 1; k <= GameScene::FADE_OUT_FRAMES; ++k)
        EXPECT_DOUBLE_EQ(alphas[static_cast<size_t>(k - 1)], k / 15.0) << "frame " << k;
    // Stops one short of FADE_BACK_FRAMES, because the twelfth frame hides the cover instead of
    // showing alpha 0. So alphas[15] is 11/12, alphas[25] is 1/12, and alphas[26] is the -1
    // checked below.
    for (int k = 1; k < GameScene::FADE_BACK_FRAMES; ++k)
        EXPECT_DOUBLE_EQ(alphas[static_cast<size_t>(14 + k)], (12 - k) / 12.0) << "back frame " << k;
    EXPECT_EQ(alphas.back(), -1) << "hidden once clear";
    EXPECT_EQ(well->talkBox()->startFlg, 1) << "the talk box opened when the screen was black";
    EXPECT_EQ(well->talkBox()->myPattern, 1) << "no order open: the offer of help";
}

// Covers two cases: a slot tapped with no order open, and a slot tap that is still waiting when
// its order is cancelled.
TEST(Well, TapsOnEmptyOrderSlotsAreIgnoredAndALateTapOutlivedByItsOrderIsDropped)
{
    AtWell s;
    GameScene* well = s.enterIdle();
    // Forgets the sounds played so far, so that the count of 0 below speaks only of the tap on the
    // empty slot.
    s.g.host().audio().clearEvents();
    s.g.host().tap("root.GameScene.listMC.sozaiMC1");
    s.g.frames(2);
    EXPECT_EQ(well->tapListFlg, 0) << "no order: material 0 has no record";
    EXPECT_EQ(s.g.host().audio().playCount("putglass"), 0);

    // With an order open, a slot tap is taken while the talk box holds the
    // well busy; the player then cancels the order in the talk box.
    s.save().setOrderNo(1);
    s.openTalkBox();
    ASSERT_EQ(well->talkBox()->myPattern, 3) << "an order not complete: the cancel question";
    // This tap is the late one. It is stored in tapListFlg but cannot be acted on while the talk
    // box keeps the well busy, so it is still pending when order 1 is gone.
    s.g.host().tap("root.GameScene.listMC.sozaiMC2");
    s.g.frames(1);
    EXPECT_TRUE(well->busy);
    EXPECT_EQ(well->tapListFlg, 2) << "order slots are taken also while busy";
    s.advanceTalk(); // to the cancel question
    // Gives the cancel question time to open before its yes button is tapped.
    s.g.frames(12);
    s.g.host().tap("root.GameScene.talk_box_pop.trush_pop._dialog._in.yes_btn");
    s.g.frames(2);
    EXPECT_EQ(s.save().orderNo(), 0) << "cancelled";
    s.advanceTalk(); // the last line: the talk box closes
    // The pending tap is looked at again once the talk box has closed. The flag must return to 0
    // without a card, which the trace check below confirms.
    ASSERT_TRUE(s.g.runUntil([&] { return well->tapListFlg == 0; }, 80));
    for (const std::string& t : well->popTrace())
        EXPECT_EQ(t.find("detail"), std::string::npos) << "no card for order 0";
}

TEST(Well, TheMapButtonLeadsToTheMap)
{
    AtWell s;
    s.enterIdle();
    s.g.host().tap("root.GameScene.map_btn");
    s.g.frames(1);
    // The new scene is already the current class one frame after the tap, before the change has
    // finished; started() is therefore asked separately after finishChange().
    EXPECT_EQ(s.g.scenes().currentClass(), "MapScene");
    ASSERT_TRUE(s.g.finishChange());
    EXPECT_TRUE(s.g.started("MapScene"));
}

namespace {

/** The shipped tables with some lines replaced: file name -> (line number -> line). */
std::string contentWith(const std::string& name, const std::map<std::string, std::map<int, std::string>>& lines)
{
    namespace fs = std::filesystem;
    // The folder has the same path on each run and is not removed. Copying with overwrite restores
    // the shipped tables first, so replacements from an earlier run do not remain.
    fs::path dir = fs::temp_directory_path() / ("well-content-" + name);
    fs::create_directories(dir);
    for (const auto& f : fs::directory_iterator(fs::path(WELL_SOURCE_DIR) / "assets" / "content"))
        fs::copy_file(f.path(), dir / f.path().filename(), fs::copy_options::overwrite_existing);
    for (const auto& [file, replaced] : lines) {
        std::ifstream in(dir / file);
        std::string all, line;
        // Lines count from 1. A number past the end of the file matches nothing and is silently
        // ignored, so a replacement must name an existing line.
        for (int n = 1; std::getline(in, line); ++n) {
            auto it = replaced.find(n);
            all += (it != replaced.end() ? it->second : line) + "\n";
        }
        // The whole file has been read into memory by now; the input is closed before the same
        // path is opened for writing, which truncates it.
        in.close();
        std::ofstream(dir / file) << all;
    }
    return dir.string();
}

} // namespace

// Uses orders with fewer kinds than slots, so that empty slots are neither required nor charged to
// the stock.
TEST(Well, AHandOverOfAOneAndATwoKindOrderDeliversItAndTakesTheStockPerSlot)
{
    // The difference is what the order wants. Order 1 takes 3 of material 3, 5 - 3 = 2; order 2
    // takes 3 of material 4, 3 - 3 = 0, and 2 of material 5, 4 - 2 = 2.
    struct Stock {
        int material, before, after;
    };
    struct Case {
        int order;
        std::vector<Stock> stock;
    };
    GameRunOptions o;
    // Order 1 wants one kind of material, order 2 two kinds.
    o.contentDir = contentWith("small-orders", {{"ordermasta.txt",
                                                 {{1, "1,母さんの声が聞きたい,母さんの声が聞きたい,3,3,0,0,0,0,0,0,21,14"},
                                                  {2, "2,ぐっすり眠りたい,ぐっすり眠りたい,4,3,5,2,0,0,0,0,23,48"}}}});
    for (const Case& c : {Case{1, {{3, 5, 2}}}, Case{2, {{4, 3, 0}, {5, 4, 2}}}}) {
        // A new game for each case, so both begin at story step 1 and end at 2. The options are
        // passed as a copy and stay usable for the next round.
        AtWell s(o);
        for (const Stock& st : c.stock)
            s.save().setSozaiStock(st.material, st.before);
        s.save().setOrderNo(c.order);
        GameScene* well = s.enterIdle();
        s.handOver();
        EXPECT_EQ(s.save().orderNo(), 0) << c.order;
        EXPECT_EQ(s.save().story_step(), 2) << c.order;
        EXPECT_EQ(s.save().getOrderClearList(c.order), 1) << c.order;
        for (const Stock& st : c.stock)
            EXPECT_EQ(s.save().getSozaiStock(st.material), st.after) << "order " << c.order << ", material " << st.material;
        // Asserted, not expected, because the two lines below index the trace.
        ASSERT_GE(well->popTrace().size(), 2u);
        EXPECT_EQ(well->popTrace()[0], "order " + std::to_string(c.order));
        EXPECT_EQ(well->popTrace()[1], "chapter") << "the chapter card starts behind the order's story";
        Savedata stored(*s.g.main().pro, *s.g.main().so);
        EXPECT_EQ(stored.story_step(), 2) << "the delivery is saved";
        EXPECT_EQ(stored.orderNo(), 0);
    }
}

TEST(Well, TheAutomaticPopUpsFollowTheStepAndTheEndingFollowsTheDeliveredOrders)
{
    // One delivery of order 1 from a prepared save. The two traces separate what opens as soon as
    // the order's story closes from what waits for further pop-ups to end.
    struct Case {
        const char* what;
        int delivered;            // orders delivered before (story step = delivered + 1)
        std::vector<int> earlier; // orders delivered in an earlier playthrough
        Trace afterOrderStory;    // what has opened once the order's story has closed
        Trace all;
    };
    const Case cases[] = {
        {"a middle step", 0, {}, {"order 1", "chapter"}, {"order 1", "chapter", "story 2"}},
        {"step 11: its story before the card", 9, {}, {"order 1", "chapter", "story 11"}, {"order 1", "chapter", "story 11"}},
        {"the last delivery, neither special order", 10, {}, {"order 1", "chapter", "ending 12", "chapter"},
         {"order 1", "chapter", "ending 12", "chapter", "cleared 12"}},
        {"order 32 once delivered", 10, {32}, {"order 1", "chapter", "ending 13", "chapter"},
         {"order 1", "chapter", "ending 13", "chapter", "cleared 13"}},
        {"order 33 wins over 32", 10, {32, 33}, {"order 1", "chapter", "ending 14", "chapter"},
         {"order 1", "chapter", "ending 14", "chapter", "cleared 14"}},
    };
    for (const Case& c : cases) {
        AtWell s;
        Savedata& sd = s.save();
        // Repeating order 2 moves the step forward without touching the special orders: nine
        // entries give step 10, and the delivery in the test then reaches step 11.
        for (int i = 0; i < c.delivered; ++i)
            sd.addNewHistory(2);
        // Entered only in the list of orders ever delivered, not in this playthrough's history.
        // The step stays the same, yet the ending must still follow from it.
        for (int e : c.earlier)
            sd.setOrderClearList(e, 2);
        for (int a = 1; a <= 10; ++a)
            sd.setAreaKaihouLogs(a, 2); // no unlock card in the way
        // Equals the current step, so no main story is due on entry; the next one becomes due only
        // when the delivery raises the step.
        sd.setMementoMainStoryPlayFlg(c.delivered + 1);
        sd.setFirstTalkFlg(1);
        for (int m = 1; m <= 30; ++m)
            sd.setSozaiStock(m, 20);
        sd.setOrderNo(1);
        sd._save("test");
        int clears = sd.getGameClearCnt();
        GameScene* well = s.enterIdle();
        s.handOver();
        Base_pop* orderStory = well->findChild<Base_pop>("order_story_pop");
        ASSERT_EQ(orderStory->startFlg, 1) << c.what;
        // Closed by hand and not through finishPops(), which would run on to the end of the chain
        // and hide the order in between. After these three frames story 11 is already open, while
        // story 2 is still waiting behind the chapter card.
        orderStory->_stop();
        s.g.frames(3);
        EXPECT_EQ(well->popTrace(), c.afterOrderStory) << c.what;
        s.finishPops();
        // In the ending cases the game has gone to the title by now; the trace can still be read
        // because keep holds a reference to the old well.
        EXPECT_EQ(well->popTrace(), c.all) << c.what;
        bool ending = c.delivered == 10;
        if (ending) {
            EXPECT_EQ(s.g.scenes().currentClass(), "TitleScene") << c.what;
            EXPECT_EQ(sd.getGameClearCnt(), clears + 1) << c.what;
            EXPECT_EQ(sd.story_step(), 1) << c.what << ": a new playthrough";
            Savedata stored(*s.g.main().pro, *s.g.main().so);
            EXPECT_EQ(stored.getGameClearCnt(), clears + 1) << c.what << ": saved";
        } else {
            EXPECT_EQ(s.g.scenes().currentClass(), "GameScene") << c.what;
            // The story of the step just reached has been played: with 0 delivered before, the
            // flag is 2; with 9 it is 11.
            EXPECT_EQ(sd.getMementoMainStoryPlayFlg(), c.delivered + 2) << c.what;
        }
    }
}

TEST(Well, TwoLocationsUnlockedByOneDeliveryGiveTwoCardsLowerFirstAndThenTheMusic)
{
    // Order 1 opens location 3 and, here, location 4 too.
    GameRunOptions o;
    o.contentDir = contentWith("two-unlocks", {{"unlockMasta.txt", {{4, "4,OR,1,5,6"}}}});
    AtWell s(o);
    Savedata& sd = s.save();
    sd.setFirstTalkFlg(1);
    for (int m = 1; m <= 30; ++m)
        sd.setSozaiStock(m, 20);
    sd.setOrderNo(1);
    GameScene* well = s.enterIdle();
    s.handOver();
    Base_pop* unlock = well->findChild<Base_pop>("unlock_pop");
    // Stops as soon as the fourth entry appears, with the first unlock card still open.
    // finishPops() would close that card too, and the state between the two cards could not be
    // checked.
    for (int r = 0; r < 40 && well->popTrace().size() < 4; ++r) {
        if (Base_pop* p = s.openPop())
            p->_stop();
        s.g.frames(2);
    }
    ASSERT_EQ(well->popTrace(), (Trace{"order 1", "chapter", "story 2", "unlock 3"}));
    EXPECT_EQ(well->seBgmStopFlg, 1) << "the music waits while a card is open";
    unlock->_stop();
    s.g.frames(2);
    // Both cards are shown by the same pop-up object, which opens again for location 4 within two
    // frames of its close, so the pointer found earlier stays in use.
    EXPECT_EQ(well->popTrace().back(), "unlock 4");
    EXPECT_EQ(well->seBgmStopFlg, 1);
    unlock->_stop();
    s.g.frames(2);
    EXPECT_EQ(well->seBgmStopFlg, 0) << "the well's music is back after the second card";
    EXPECT_EQ(sd.getAreaKaihouLogs(3), 1);
    EXPECT_EQ(sd.getAreaKaihouLogs(4), 1);
    EXPECT_FALSE(well->busy);
}

// The first tap must not count twice: it ends the typing but leaves statsFlg at 1, and only the
// second tap moves the talk on.
TEST(TalkBox, ATapWhileALineTypesShowsItWholeAndTheNextTapAdvances)
{
    AtWell s;
    GameScene* well = s.enterIdle();
    TalkBox_pop* t = well->talkBox();
    s.openTalkBox();
    ASSERT_TRUE(t->isTyping()) << "the offer is typed at two frames a character";
    s.g.host().tap("root.GameScene.talk_box_pop.talkbox");
    s.g.frames(1);
    EXPECT_FALSE(t->isTyping()) << "the whole line at once";
    EXPECT_EQ(t->statsFlg, 1) << "and nothing else";
    EXPECT_EQ(s.shownText(), "どうしたの？浮かない顔をしてなにか悩んでいるようだねボクの悩みを解決してあげようか？")
        << "the pause mark is never shown";
    s.g.host().tap("root.GameScene.talk_box_pop.talkbox");
    s.g.frames(1);
    // 101 is a state in between, held while the animation plays with the talk box hidden. It turns
    // into 3 by itself, without another tap, when the choice opens.
    EXPECT_EQ(t->statsFlg, 101) << "on to the wish: its animation plays first";
    EXPECT_TRUE(t->child("whats_wishMC")->visible());
    EXPECT_FALSE(t->talkboxMC()->visible());
    ASSERT_TRUE(s.g.runUntil([&] { return t->statsFlg == 3; }, 80));
    EXPECT_EQ(t->findChild<Base_pop>("wish_pop")->startFlg, 1) << "the wish choice is open";
}

// Follows each no and each cancel answer to the talk's end. A refused hand-over goes on to the
// cancel question, so those cases answer two questions, the incomplete ones only one.
TEST(TalkBox, TheRoadsOfTheHandOverAndCancelQuestions)
{
    struct Case {
        const char* what;
        bool complete;     // the open order is in stock
        int handOverYesNo; // 0: no hand-over question
        int cancelYesNo;
        int orderAfter;
        const char* lastLine;
    };
    const Case cases[] = {
        {"hand-over refused, cancel refused", true, 2, 2, 1, "じゃあ、頑張って集めてきてね･･･"},
        {"hand-over refused, order cancelled", true, 2, 1, 0, "お願いを取り消すんだね？分かったよまたお願いしたくなったらいつでも言いにおいで･･･"},
        {"incomplete order kept", false, 0, 2, 1, "じゃあ、頑張って集めてきてね･･･"},
        {"incomplete order cancelled", false, 0, 1, 0, "お願いを取り消すんだね？分かったよまたお願いしたくなったらいつでも言いにおいで･･･"},
    };
    for (const Case& c : cases) {
        AtWell s;
        // Materials 3, 1 and 6 are what order 1 wants in the shipped table. Without this stock the
        // talk starts directly with pattern 3.
        if (c.complete)
            for (int m : {3, 1, 6})
                s.save().setSozaiStock(m, 9);
        s.save().setOrderNo(1);
        GameScene* well = s.enterIdle();
        TalkBox_pop* t = well->talkBox();
        s.openTalkBox();
        EXPECT_EQ(t->myPattern, c.complete ? 2 : 3) << c.what;
        s.advanceTalk();
        if (c.handOverYesNo) {
            ASSERT_TRUE(s.g.runUntil([&] { return t->checkPop()->startFlg == 1; }, 30)) << c.what;
            s.g.host().tap(c.handOverYesNo == 1 ? "root.GameScene.talk_box_pop.check_pop._dialog._in.yes_btn"
                                                : "root.GameScene.talk_box_pop.check_pop._dialog._in.no_btn");
            s.g.frames(2);
            EXPECT_EQ(t->myPattern, 3) << c.what << ": a no turns the talk into the cancel question";
        }
        ASSERT_TRUE(s.g.runUntil([&] { return t->trushPop()->startFlg == 1; }, 30)) << c.what;
        s.g.host().tap(c.cancelYesNo == 1 ? "root.GameScene.talk_box_pop.trush_pop._dialog._in.yes_btn"
                                          : "root.GameScene.talk_box_pop.trush_pop._dialog._in.no_btn");
        s.g.frames(2);
        // The box opens again for the answer's line; a tap during its opening does nothing.
        ASSERT_LT(t->talkboxMC()->currentFrame(), t->talkboxMC()->totalFrames()) << c.what;
        s.g.host().tap("root.GameScene.talk_box_pop.talkbox");
        s.g.frames(1);
        EXPECT_TRUE(t->isTyping()) << c.what;
        EXPECT_EQ(s.save().orderNo(), c.orderAfter) << c.what;
        // Read while the last line is still being typed, so a player who leaves the game at this
        // point does not lose the answer.
        Savedata stored(*s.g.main().pro, *s.g.main().so);
        EXPECT_EQ(stored.orderNo(), c.orderAfter) << c.what << ": the answer is saved at once";
        // Both parts are needed: typing also ends on earlier lines, and state 4 alone would allow
        // reading a half-typed text.
        ASSERT_TRUE(s.g.runUntil([&] { return !t->isTyping() && t->statsFlg == 4; }, 300)) << c.what;
        EXPECT_EQ(s.shownText(), c.lastLine) << c.what;
        s.advanceTalk();
        ASSERT_TRUE(s.g.runUntil([&] { return t->startFlg == 0 && !well->busy; }, 30)) << c.what;
        EXPECT_EQ(s.save().story_step(), 1) << c.what << ": nothing was delivered";
        EXPECT_EQ(t->myPattern, 0) << c.what;
    }
}

// Icon 1 is flicked, icon 2 is first dropped short of the well, then icons 2 and 3 are dragged to
// the edge of the mouth. Each must be delivered once.
TEST(TalkBox, AFlickAndADropOntoTheDrawnMouthDeliverTheIcons)
{
    AtWell s;
    for (int m : {3, 1, 6})
        s.save().setSozaiStock(m, 9);
    s.save().setOrderNo(1);
    GameScene* well = s.enterIdle();
    TalkBox_pop* t = well->talkBox();
    s.openTalkBox();
    s.advanceTalk();
    ASSERT_TRUE(s.g.runUntil([&] { return t->checkPop()->_step == 2; }, 60));
    s.g.host().tap("root.GameScene.talk_box_pop.check_pop._dialog._in.yes_btn");
    ASSERT_TRUE(s.g.runUntil([&] { return t->qualifiedPop()->startFlg == 1; }, 60));
    Qualified_pop* q = t->qualifiedPop();
    auto& host = s.g.host();
    // The count before the first delivery; the check at the end compares against it and needs no
    // cleared sound log.
    int falls = host.audio().playCount("fall");

    // A flick: 150 stage units a frame, far off the icon after the first move.
    plat::Point p = s.centreOf(q->icon(1));
    host.press(p.x, p.y);
    s.g.frames(1);
    host.move(p.x + 40, p.y - 150);
    s.g.frames(1);
    plat::Point at = s.centreOf(q->icon(1));
    EXPECT_NEAR(at.x, p.x + 40, 2) << "the taken icon stays under the finger";
    EXPECT_NEAR(at.y, p.y - 150, 2);
    host.move(p.x + 40, p.y - 300);
    s.g.frames(1);
    EXPECT_TRUE(q->delivered(1)) << "a flick reaches the well";
    host.release(p.x + 40, p.y - 300);
    s.g.frames(1);

    // Let go half way: the icon stays where it was let go, and a later press elsewhere does not take it.
    p = s.centreOf(q->icon(2));
    host.press(p.x, p.y);
    s.g.frames(1);
    host.move(p.x, p.y - 120);
    // Move and release arrive in the same frame, yet the icon must end at the place of the move.
    host.release(p.x, p.y - 120);
    s.g.frames(1);
    EXPECT_FALSE(q->delivered(2));
    EXPECT_EQ(q->held(), 0);
    plat::Point left = s.centreOf(q->icon(2));
    EXPECT_NEAR(left.y, p.y - 120, 2);
    // This press lies away from the icons and the pointer then passes up the stage. Icon 2 must
    // not follow, although it was the last one held.
    host.press(40, 900);
    s.g.frames(1);
    host.move(40, 300);
    s.g.frames(1);
    host.release(40, 300);
    s.g.frames(1);
    EXPECT_NEAR(s.centreOf(q->icon(2)).y, left.y, 1) << "only a press on the icon takes it";

    // Dragged as a player drags, onto the lowest part of what is drawn as the well's mouth.
    auto* mouth = q->findChild("_bg.mouthMC");
    ASSERT_NE(mouth, nullptr);
    plat::Rect m = mouth->getBounds(&host.stage());
    // Icon 2 starts from where it was let go, not from its resting place, so its centre is
    // measured again here.
    for (int i : {2, 3}) {
        plat::Point from = s.centreOf(q->icon(i));
        // The target is the middle of the mouth and 8 units above its lower edge, the nearest part
        // for a player dragging upwards.
        plat::Point to{m.x + m.width / 2, m.bottom() - 8};
        host.press(from.x, from.y);
        s.g.frames(1);
        // Eight equal steps, one a frame: k = 4 is half way and k = 8 is exactly the target, where
        // the icon is released.
        for (int k = 1; k <= 8; ++k) {
            host.move(from.x + (to.x - from.x) * k / 8, from.y + (to.y - from.y) * k / 8);
            s.g.frames(1);
        }
        host.release(to.x, to.y);
        s.g.frames(1);
        EXPECT_TRUE(q->delivered(i)) << "icon " << i << " dropped on the mouth's near edge at y " << to.y;
    }
    // Three icons give exactly three sounds; the earlier drop of icon 2 half way must not have
    // played one.
    EXPECT_EQ(host.audio().playCount("fall"), falls + 3);
    EXPECT_TRUE(s.g.runUntil([&] { return q->startFlg == 0; }, 60)) << "the hand-over closes after its flights";
}

TEST(TalkBox, TheSpecialOrdersHaveTheirOwnLines)
{
    struct Case {
        int order;
        const char* question;
        const char* handOverLine;
    };
    // Order 31 is the ordinary neighbour of the special ones: it uses pattern 2, while 32 and 33
    // use 4. Order 32 shares its question with 31 and its hand-over line with 33.
    for (Case c : {Case{31, "お願いしたモノを持ってきたかい？", "それじゃあお願いを叶えてあげるね････フフフ･･･"},
                   Case{32, "お願いしたモノを持ってきたかい？", "これは････"},
                   Case{33, "いったい何をもってきたんだい？", "これは････"}}) {
        AtWell s;
        for (int m = 1; m <= 30; ++m)
            s.save().setSozaiStock(m, 20);
        s.save().setOrderNo(c.order);
        GameScene* well = s.enterIdle();
        TalkBox_pop* t = well->talkBox();
        s.openTalkBox();
        EXPECT_EQ(t->myPattern, c.order >= 32 ? 4 : 2) << c.order;
        ASSERT_TRUE(s.g.runUntil([&] { return !t->isTyping(); }, 200));
        EXPECT_EQ(s.shownText(), c.question) << c.order;
        // Ends when the hand-over has closed and the last line is starting. handOver() would wait
        // until the talk box has closed, too late to read that line.
        s.handOverFromQuestion();
        ASSERT_TRUE(s.g.runUntil([&] { return !t->isTyping(); }, 200));
        EXPECT_EQ(s.shownText(), c.handOverLine) << c.order;
    }
}

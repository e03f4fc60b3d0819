// The notification permission pop-up and the review invitation, opened over
// the running game and answered by taps as a player would.
#include "GameRun.h"

#include "game/data/Savedata.h"
#include "game/services/ads/AdManager.h"
#include "game/services/notify/Push_pop.h"
#include "game/services/share/Review_yudo_pop.h"
#include "platform/display/Container.h"
#include "platform/display/Stage.h"
#include "platform/net/Browser.h"
#include "platform/store/PersistentStore.h"
#include "support/AdPortal.h"

#include <gtest/gtest.h>

namespace {

// Creates the symbol by name and casts it to the class bound to it. The returned pointer does not
// own the object, which lives on as a child of main.
template <class T> T* addSymbol(GameRun& g, const std::string& name)
{
    plat::Ref<plat::DisplayObject> o = g.host().context().createSymbol(name);
    auto* t = dynamic_cast<T*>(o.get());
    EXPECT_NE(t, nullptr) << name << " is not bound to its class";
    g.main().addChild(o);
    return t;
}

// Measures the bounds at the moment of the tap, so a dialog that is still scaling is hit at its
// current centre, then runs the frame that takes the tap.
void tapCentre(GameRun& g, plat::DisplayObject* o)
{
    plat::Rect b = o->getBounds(&g.host().stage());
    g.host().tap(b.x + b.width / 2, b.y + b.height / 2);
    g.frames(1);
}

// Waits for the title and then for its scene change to end, so no change is running when a pop-up
// is laid over it.
struct Started {
    GameRun g;
    Started() { EXPECT_TRUE(g.runUntil([&] { return g.started("TitleScene"); }, 200)); EXPECT_TRUE(g.finishChange()); }
};

} // namespace

TEST(Push_pop, OkDuringTheOpeningDoesNothingAndTheCallbackRunsOnceAfterTheClose)
{
    Started s;
    auto* pop = addSymbol<Push_pop>(s.g, "Push_pop");
    int closed = 0;
    pop->_start([&] { ++closed; });
    EXPECT_EQ(pop->startFlg, 1);
    plat::DisplayObject* ok = pop->child("_in.ok_btn");
    tapCentre(s.g, ok); // the dialog is still scaling in
    // Long enough for the opening to end, so an early tap that had been kept would show its effect
    // here.
    s.g.frames(12);
    EXPECT_EQ(pop->startFlg, 1) << "a tap while opening is ignored";
    EXPECT_EQ(closed, 0);

    tapCentre(s.g, ok);
    // startFlg falls to 0 only when the closing animation ends, which is also when the callback
    // runs.
    EXPECT_EQ(pop->startFlg, 1) << "closing animation running";
    tapCentre(s.g, ok); // dropped from the tap layer: a second OK changes nothing
    s.g.frames(12);
    EXPECT_EQ(pop->startFlg, 0);
    EXPECT_FALSE(pop->visible());
    EXPECT_EQ(closed, 1);
    // Waits twice the closing time again, to catch a callback that comes late from the second OK.
    s.g.frames(24);
    EXPECT_EQ(closed, 1);
}

TEST(Push_pop, OpeningAgainWhileClosingNeitherHidesItNorRunsTheNewCallback)
{
    Started s;
    auto* pop = addSymbol<Push_pop>(s.g, "Push_pop");
    int first = 0, second = 0;
    pop->_start([&] { ++first; });
    s.g.frames(12);
    tapCentre(s.g, pop->child("_in.ok_btn"));
    // The close takes between 3 and 12 frames, so after two more the pop-up is still up and its
    // completion pending.
    s.g.frames(2); // mid-close
    pop->_start([&] { ++second; });
    s.g.frames(1);
    EXPECT_EQ(pop->startFlg, 1);
    EXPECT_TRUE(pop->visible());
    EXPECT_EQ(first + second, 0) << "cutting the close short runs no completion";
    s.g.frames(12);
    tapCentre(s.g, pop->child("_in.ok_btn"));
    s.g.frames(12);
    // The reopened pop-up closes normally and runs only the callback of the latest _start(); the
    // replaced one is dropped for good.
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
}

TEST(Review_yudo_pop, YesOpensTheReviewPageAndRecordsBothKeysNoRecordsOnlyTheAnswer)
{
    plat::RecordingBrowser browser;
    // The browser is set globally and points to a local object, so it must be unset before this
    // test returns.
    plat::setBrowser(&browser);
    for (bool yes : {true, false}) {
        GameRunOptions o;
        o.settings.domain = "portal.example";
        GameRun g(o);
        ASSERT_TRUE(g.runUntil([&] { return g.started("TitleScene"); }, 200));
        ASSERT_TRUE(g.finishChange());
        // One recorder serves both rounds, so pages opened in the first would otherwise count in
        // the second.
        browser.opened.clear();
        auto* pop = addSymbol<Review_yudo_pop>(g, "Review_yudo_pop");
        pop->_start();
        for (int i = 0; i < 10; ++i) {
            g.frames(1);
            // The pop-up was added straight to main, not by a scene that steps it, so the test
            // calls its loop once a frame.
            pop->play_loop();
        }
        EXPECT_GT(pop->dimAlpha(), 0);
        EXPECT_NEAR(pop->child("_bg")->alpha(), pop->dimAlpha(), 1e-9) << "dim follows the opening to its end";
        tapCentre(g, pop->child(yes ? "_dialog.yes_btn" : "_dialog.no_btn"));
        EXPECT_EQ(pop->startFlg, 0) << yes;
        // Either answer sets this key, which keeps the invitation from being offered again; only
        // yes sets the other key and opens a page.
        EXPECT_EQ(g.main().so->getInt("rev_yudoFlg"), 1) << yes;
        EXPECT_EQ(g.main().so->getInt("review"), yes ? 1 : 0);
        EXPECT_EQ(browser.opened.size(), yes ? 1u : 0u);
        // Neither answer can be given twice.
        pop->setVisible(true);
        // Forces the answered pop-up back into view, so the second tap falls on its button and
        // would count if it were still registered.
        pop->setX(0);
        tapCentre(g, pop->child("_dialog.yes_btn"));
        EXPECT_EQ(g.main().so->getInt("review"), yes ? 1 : 0);
        EXPECT_EQ(browser.opened.size(), yes ? 1u : 0u);
        pop->_remove();
    }
    plat::setBrowser(nullptr);
}

TEST(Review_yudo_pop, TheWellOffersItOnlyPastStepThreeWithAdsLiveAndBeforeAnyAnswer)
{
    testsupport::AdPortal portal;
    struct Case {
        bool ads;
        int deliveries; // the story step is one more
        int answered;
        bool offered;
    };
    // Each refused case differs from the first in one condition. Three deliveries make step 4,
    // which is past 3; two make step 3, which is not.
    const Case cases[] = {
        {true, 3, 0, true},  // step 4
        {true, 2, 0, false}, // step 3
        {false, 3, 0, false},
        {true, 3, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ads " << c.ads << ", step " << c.deliveries + 1 << ", answered " << c.answered);
        GameRunOptions o;
        if (c.ads)
            o.settings.domain = portal.host();
        GameRun g(o);
        ASSERT_TRUE(g.runUntil([&] { return g.started("TitleScene"); }, 200));
        Main& m = g.main();
        // History and answer are written before GameScene is entered, since the well decides on
        // the offer from them.
        for (int order = 1; order <= c.deliveries; ++order)
            m.savedata->addNewHistory(order);
        m.so->set("rev_yudoFlg", plat::StoreValue(c.answered));
        if (c.ads) {
            m.ad_fotter->_start();
            // The ads have to pass this check before the well opens, or the offer would be missing
            // for the wrong reason.
            ASSERT_TRUE(g.waitUntil([&] { return m.adManager->sinsaCheck(); }));
        }
        g.scenes().toScene("GameScene");
        ASSERT_TRUE(g.finishChange());
        Review_yudo_pop* offer = nullptr;
        auto* well = dynamic_cast<plat::Container*>(g.scenes().currentScene());
        ASSERT_NE(well, nullptr);
        // The offer is looked for among the well's direct children, and the pointer stays null if
        // there is none.
        for (const auto& child : well->children())
            if (auto* r = dynamic_cast<Review_yudo_pop*>(child.get()))
                offer = r;
        // A pop-up that exists but is not open counts as not offered, just like a missing one.
        EXPECT_EQ(offer != nullptr && offer->startFlg == 1, c.offered);
    }
}

// The notification permission pop-up and the review invitation, opened over
// the running game and answered by taps as a player would.
#include "GameRun.h"

#include "game/data/Savedata.h"
#include "game/services/notify/Push_pop.h"
#include "game/services/share/Review_yudo_pop.h"
#include "platform/display/Stage.h"
#include "platform/net/Browser.h"
#include "platform/store/PersistentStore.h"

#include <gtest/gtest.h>

namespace {

template <class T> T* addSymbol(GameRun& g, const std::string& name)
{
    plat::Ref<plat::DisplayObject> o = g.host().context().createSymbol(name);
    auto* t = dynamic_cast<T*>(o.get());
    EXPECT_NE(t, nullptr) << name << " is not bound to its class";
    g.main().addChild(o);
    return t;
}

void tapCentre(GameRun& g, plat::DisplayObject* o)
{
    plat::Rect b = o->getBounds(&g.host().stage());
    g.host().tap(b.x + b.width / 2, b.y + b.height / 2);
    g.frames(1);
}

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
    s.g.frames(12);
    EXPECT_EQ(pop->startFlg, 1) << "a tap while opening is ignored";
    EXPECT_EQ(closed, 0);

    tapCentre(s.g, ok);
    EXPECT_EQ(pop->startFlg, 1) << "closing animation running";
    tapCentre(s.g, ok); // dropped from the tap layer: a second OK changes nothing
    s.g.frames(12);
    EXPECT_EQ(pop->startFlg, 0);
    EXPECT_FALSE(pop->visible());
    EXPECT_EQ(closed, 1);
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
    s.g.frames(2); // mid-close
    pop->_start([&] { ++second; });
    s.g.frames(1);
    EXPECT_EQ(pop->startFlg, 1);
    EXPECT_TRUE(pop->visible());
    EXPECT_EQ(first + second, 0) << "cutting the close short runs no completion";
    s.g.frames(12);
    tapCentre(s.g, pop->child("_in.ok_btn"));
    s.g.frames(12);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
}

TEST(Review_yudo_pop, YesOpensTheReviewPageAndRecordsBothKeysNoRecordsOnlyTheAnswer)
{
    plat::RecordingBrowser browser;
    plat::setBrowser(&browser);
    for (bool yes : {true, false}) {
        GameRunOptions o;
        o.settings.domain = "portal.example";
        GameRun g(o);
        ASSERT_TRUE(g.runUntil([&] { return g.started("TitleScene"); }, 200));
        ASSERT_TRUE(g.finishChange());
        browser.opened.clear();
        auto* pop = addSymbol<Review_yudo_pop>(g, "Review_yudo_pop");
        pop->_start();
        for (int i = 0; i < 10; ++i) {
            g.frames(1);
            pop->play_loop();
        }
        EXPECT_GT(pop->dimAlpha(), 0);
        EXPECT_NEAR(pop->child("_bg")->alpha(), pop->dimAlpha(), 1e-9) << "dim follows the opening to its end";
        tapCentre(g, pop->child(yes ? "_dialog.yes_btn" : "_dialog.no_btn"));
        EXPECT_EQ(pop->startFlg, 0) << yes;
        EXPECT_EQ(g.main().so->getInt("rev_yudoFlg"), 1) << yes;
        EXPECT_EQ(g.main().so->getInt("review"), yes ? 1 : 0);
        EXPECT_EQ(browser.opened.size(), yes ? 1u : 0u);
        // Neither answer can be given twice.
        pop->setVisible(true);
        pop->setX(0);
        tapCentre(g, pop->child("_dialog.yes_btn"));
        EXPECT_EQ(g.main().so->getInt("review"), yes ? 1 : 0);
        EXPECT_EQ(browser.opened.size(), yes ? 1u : 0u);
        pop->_remove();
    }
    plat::setBrowser(nullptr);
}

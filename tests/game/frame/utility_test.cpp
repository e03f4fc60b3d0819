// The static utilities beside the table reader (which has its tests with the
// game data): time split, shuffle, copies, distances, the scaled bitmap copy,
// stage coordinates and the review page.
#include "game/frame/Utility.h"
#include "platform/core/Random.h"
#include "platform/display/Container.h"
#include "platform/net/Browser.h"
#include "platform/render/BitmapData.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(MyUtil, SecToArray)
{
    struct Case {
        long long s;
        std::array<std::string, 3> hms;
    };
    // Negative seconds count as zero. Hours neither wrap at 24 nor stop at two digits: 100 * 3600
    // + 61 seconds gives "100", "01", "01". The pair 59 and 60 checks the carry into minutes.
    const Case cases[] = {
        {0, {"00", "00", "00"}},
        {-5, {"00", "00", "00"}},
        {59, {"00", "00", "59"}},
        {60, {"00", "01", "00"}},
        {3661, {"01", "01", "01"}},
        {36000 + 600 + 10, {"10", "10", "10"}},
        {100LL * 3600 + 61, {"100", "01", "01"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyUtil::secToArray(c.s), c.hms) << c.s;
}

TEST(Utility, ShuffleKeepsTheElementsAndLeavesTheArgument)
{
    // A fixed seed keeps the draws the same from run to run, so the checks on chance below do not
    // fail now and then.
    plat::random().seed(3);
    EXPECT_TRUE(Utility::shuffle(std::vector<int>{}).empty());
    EXPECT_EQ(Utility::shuffle(std::vector<int>{9}), std::vector<int>{9});
    const std::vector<int> a = {1, 2, 3, 4, 5, 6, 7, 8};
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
        std::vector<int> s = Utility::shuffle(a);
        // Compared before the sort, which puts the elements back in order. One changed order in
        // twenty is enough, since a fair shuffle may return the original order. The sorted copy
        // then shows that nothing was lost or doubled.
        moved = moved || s != a;
        std::sort(s.begin(), s.end());
        ASSERT_EQ(s, a);
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // Every position is reached by every element (uniform over many draws).
    int firstIsEight = 0;
    // The value 8 should come first in one draw of eight, so about 1000 times in 8000. The
    // standard deviation is near 30, so the tolerance of 150 is about five of them. Only this one
    // element and position are sampled.
    for (int i = 0; i < 8000; ++i)
        firstIsEight += Utility::shuffle(a)[0] == 8;
    EXPECT_NEAR(firstIsEight, 1000, 150);
}

TEST(Utility, CloneSharesNothing)
{
    std::vector<std::vector<std::string>> src = {{"a", "b"}, {"c"}};
    auto copy = Utility::clone(src);
    // One change is made inside an inner string and one to an inner vector's length, so a copy
    // that shared either level would alter src.
    copy[0][0] = "changed";
    copy[1].push_back("d");
    EXPECT_EQ(src, (std::vector<std::vector<std::string>>{{"a", "b"}, {"c"}}));
}

TEST(Utility, Distances)
{
    EXPECT_DOUBLE_EQ(Utility::_absXY({0, 0}, {3, 4}), 5);
    EXPECT_DOUBLE_EQ(Utility::_absXY({-1, 2}, {-1, 2}), 0);
    // This distance is along one axis, the absolute difference: |2.5 - (-1)| = 3.5, whichever
    // value comes first.
    EXPECT_DOUBLE_EQ(Utility::_abs2pt(2.5, -1), 3.5);
    EXPECT_DOUBLE_EQ(Utility::_abs2pt(-1, 2.5), 3.5);
}

TEST(MyUtil, ResizedCopyCutsTheFractions)
{
    // 75 * 0.8 is exactly 60, while 51 * 0.8 = 40.8 must be cut to 40 and not rounded to 41.
    for (auto [side, scaled] : {std::pair{75, 60}, std::pair{51, 40}}) {
        auto src = plat::BitmapData::create(side, side, true, 0xff336699);
        auto out = MyUtil::createReSizeBitmapData(*src, 0.8);
        EXPECT_EQ(out->width(), scaled);
        EXPECT_EQ(out->height(), scaled);
        EXPECT_TRUE(out->transparent());
        EXPECT_EQ(out->getPixel32(scaled / 2, scaled / 2), 0xff336699u);
    }
}

TEST(MyUtil, GlobalPointOfAnOrigin)
{
    auto outer = plat::Container::create();
    auto inner = plat::Container::create();
    outer->setPosition(10, 20);
    outer->setScale(2);
    inner->setPosition(5, 5);
    outer->addChild(inner);
    // The parent's scale applies to the child's position as well: 10 + 2 * 5 = 20 and 20 + 2 * 5 =
    // 30. No stage is needed for this.
    plat::Point p = MyUtil::getGlobalPoint(*inner);
    EXPECT_DOUBLE_EQ(p.x, 20);
    EXPECT_DOUBLE_EQ(p.y, 30);
}

TEST(MyUtil, ReviewPageAndBrowser)
{
    EXPECT_EQ(MyUtil::reviewUrl("portal.test", 100), "http://portal.test/api_v1/review.php?app_id=100");
    EXPECT_EQ(MyUtil::reviewUrl("", 100), "") << "no host, no page";
    plat::RecordingBrowser rec;
    // The current opener is remembered before it is replaced. rec is a local object, so the global
    // pointer has to be set back before this test ends or it would dangle.
    plat::BrowserOpener& before = plat::browser();
    plat::setBrowser(&rec);
    MyUtil::webOpen("http://portal.test/x");
    MyUtil::webOpen("javascript:alert(1)"); // refused by the opener, silently
    MyUtil::_review();                      // no application object: nothing
    plat::setBrowser(&before);
    // A single entry proves that neither the refused address nor _review reached the browser.
    EXPECT_EQ(rec.opened, std::vector<std::string>{"http://portal.test/x"});
}

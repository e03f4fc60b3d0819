// The drag list stepped frame by frame with real pointer routing: a list of
// ten 100-unit entries (1000 units tall) seen through a 400-unit window, with
// a scroll bar over a track of the window's height.
#include "game/frame/DummySprite.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/MyScroll.h"
#include "platform/display/Graphics.h"
#include "platform/display/InputRouter.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace plat;

namespace {

Ref<Sprite> box(double x, double y, double w, double h)
{
    auto s = Sprite::create();
    s->setPosition(x, y);
    s->graphics().beginFill(0x404040);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

struct DragList : ::testing::Test {
    Ref<Stage> stage = Stage::create();
    MyClickManager taps{-0.3};
    Ref<Sprite> content = Sprite::create();
    Ref<Sprite> window = box(0, 100, 400, 400);
    Ref<Sprite> bar = box(450, 0, 20, 40);
    Ref<Sprite> track = box(450, 100, 20, 400);
    Ref<Sprite> up = box(500, 100, 40, 40);
    Ref<Sprite> down = box(500, 460, 40, 40);
    std::vector<Ref<Sprite>> entries;
    std::unique_ptr<MyScroll> list;

    // Window 100..500, content 0..1000 at y 100: the list moves between -500 (end) and 100 (top).
    void SetUp() override
    {
        for (int i = 0; i < 10; ++i) {
            entries.push_back(box(0, i * 100, 400, 100));
            content->addChild(entries.back());
        }
        content->setY(100);
        stage->addChild(content);
        stage->addChild(window);
        content->setMask(window);
        stage->addChild(bar);
        bar->setY(120);
        stage->addChild(track); // above the bar, which takes no touches
        stage->addChild(up);
        stage->addChild(down);
        list = std::make_unique<MyScroll>(content.get(), &taps);
        list->toUseDepthMeter(bar.get(), track.get(), up.get(), down.get());
        list->_start();
    }

    void press(double y) { stage->input().pointerDown(200, y); }
    void move(double y) { stage->input().pointerMove(200, y); }
    void release(double y) { stage->input().pointerUp(200, y); }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            list->play_loop();
    }
    /** Frames until the list has no speed left; the count, or -1 after 400. */
    int settle()
    {
        for (int i = 1; i <= 400; ++i) {
            list->play_loop();
            if (list->speed() == 0)
                return i;
        }
        return -1;
    }
    void tapAt(double x, double y)
    {
        stage->input().pointerDown(x, y);
        stage->input().pointerUp(x, y);
    }
};

} // namespace

TEST_F(DragList, LimitsComeFromTheContentAndItsWindow)
{
    EXPECT_DOUBLE_EQ(list->maxY(), 100);
    EXPECT_DOUBLE_EQ(list->minY(), -500);
    EXPECT_DOUBLE_EQ(list->getNowPercent(), 1) << "the content's top at the window's top";
    ASSERT_TRUE(dynamic_cast<DummySprite*>(content->getChildAt(0)));
    EXPECT_EQ(content->hitArea(), content->getChildAt(0)) << "gaps between entries take touches too";
}

TEST_F(DragList, ADragStartsAfterElevenUnitsAndBringsInTheWholeTravel)
{
    struct Case {
        double to;
        int state;
        double y;
    };
    const Case cases[] = {
        {290, 1, 100}, // 10 up: still a press
        {310, 1, 100}, // 10 down
        {289, 3, 89},  // 11 up: the list follows the whole way
        {311, 3, 111}, // 11 down (past the top: not held while the finger drags)
    };
    for (const Case& c : cases) {
        content->setY(100);
        press(300);
        move(c.to);
        EXPECT_EQ(list->pressState(), c.state) << "to " << c.to;
        EXPECT_DOUBLE_EQ(content->y(), c.y) << "to " << c.to;
        release(c.to);
        EXPECT_EQ(list->pressState(), 0);
    }
}

TEST_F(DragList, AFlingCoastsAndSlowsByEightPercentAFrame)
{
    press(400);
    move(380);
    move(350); // last step: 30 units a frame upwards
    release(350);
    double y0 = content->y();
    EXPECT_DOUBLE_EQ(y0, 50);
    frames(1);
    EXPECT_NEAR(content->y(), y0 - 27.6, 1e-9);
    frames(1);
    EXPECT_NEAR(content->y(), y0 - 27.6 - 27.6 * 0.92, 1e-9);
    ASSERT_GT(settle(), 0);
    EXPECT_EQ(list->speed(), 0);
    double rest = content->y();
    frames(5);
    EXPECT_EQ(content->y(), rest) << "at rest";
    EXPECT_GT(rest, list->minY());
}

TEST_F(DragList, PressingWhileItCoastsStopsItWhereItIs)
{
    press(400);
    move(350);
    release(350);
    frames(3);
    press(200);
    double held = content->y();
    EXPECT_EQ(list->speed(), 0);
    frames(10);
    EXPECT_EQ(content->y(), held);
}

TEST_F(DragList, PulledPastTheTopItSpringsBack)
{
    // A slow last step: it closes in and rests just short of the end.
    press(200);
    move(239.6);
    move(240); // last step 0.4 units
    release(240);
    EXPECT_DOUBLE_EQ(content->y(), 140);
    int n = settle();
    ASSERT_GT(n, 0);
    EXPECT_LT(n, 60);
    EXPECT_GT(content->y(), 100);
    EXPECT_LE(content->y(), 101.75);

    // A fast last step: it snaps exactly onto the end.
    content->setY(100);
    press(200);
    move(240);
    release(240);
    ASSERT_GT(settle(), 0);
    EXPECT_DOUBLE_EQ(content->y(), 100);
}

TEST_F(DragList, PulledPastTheEndItSpringsBackToTheEnd)
{
    list->OrderDepth(0);
    press(300);
    move(260); // 40 beyond the end, fast
    release(260);
    ASSERT_GT(settle(), 0);
    EXPECT_DOUBLE_EQ(content->y(), -500);
    EXPECT_DOUBLE_EQ(list->getNowPercent(), 0);
}

TEST_F(DragList, EntriesOutsideTheWindowAreHidden)
{
    struct Case {
        double y;
        int entry;
        bool shown;
    };
    // At the top (y 100): entry 5 starts at the window's bottom (500) and
    // stays, entry 6 starts a whole height below it and hides.
    // At y -100: entry 0 ends at 0 (above the top, 100) and hides; entry 1 ends at 100 and stays.
    const Case cases[] = {
        {100, 0, true}, {100, 5, true}, {100, 6, false},
        {-100, 0, false}, {-100, 1, true}, {-100, 7, true}, {-100, 8, false},
    };
    for (const Case& c : cases) {
        content->setY(c.y - 1); // culling runs on frames in which the list moved
        frames(1);
        content->setY(c.y);
        frames(1);
        EXPECT_EQ(entries[c.entry]->visible(), c.shown) << "y " << content->y() << ", entry " << c.entry;
    }
}

TEST_F(DragList, TheBarFollowsTheListAndDraggingItMovesTheList)
{
    frames(1);
    EXPECT_DOUBLE_EQ(bar->y(), 120) << "list at its top, bar at its top";
    list->OrderDepth(0);
    frames(1);
    EXPECT_DOUBLE_EQ(bar->y(), 480);
    list->OrderDepth(0.25);
    frames(1);
    EXPECT_DOUBLE_EQ(bar->y(), 480 - 360 * 0.25);

    stage->input().pointerDown(460, 200);
    stage->input().pointerMove(460, 300);
    EXPECT_DOUBLE_EQ(bar->y(), 300);
    EXPECT_DOUBLE_EQ(list->getNowPercent(), 0.5);
    EXPECT_DOUBLE_EQ(content->y(), -200);
    stage->input().pointerMove(460, 130);
    EXPECT_DOUBLE_EQ(bar->y(), 130);
    stage->input().pointerMove(460, 101); // beyond the bar's limit
    EXPECT_DOUBLE_EQ(bar->y(), 120);
    EXPECT_DOUBLE_EQ(content->y(), 100);
    stage->input().pointerUp(460, 101);
}

TEST_F(DragList, ButtonsMoveFivePercentAndStopAtTheEnds)
{
    struct Case {
        double from;
        bool upButton;
        double to;
    };
    const Case cases[] = {{0.5, true, 0.55}, {0.5, false, 0.45}, {0.98, true, 1}, {0.03, false, 0}};
    for (const Case& c : cases) {
        list->OrderDepth(c.from);
        if (c.upButton)
            tapAt(520, 120);
        else
            tapAt(520, 480);
        EXPECT_NEAR(list->getNowPercent(), c.to, 1e-9) << c.from << (c.upButton ? " up" : " down");
    }
}

TEST_F(DragList, AListNoTallerThanItsWindowStaysPut)
{
    list->_remove();
    while (content->numChildren() > 2)
        content->removeChildAt(content->numChildren() - 1); // two entries: 200 units in a 400-unit window
    content->setY(100);
    bar->setY(300);
    list = std::make_unique<MyScroll>(content.get(), &taps);
    list->toUseDepthMeter(bar.get(), track.get(), up.get(), down.get());
    list->_start();
    EXPECT_DOUBLE_EQ(list->minY(), 100);
    EXPECT_DOUBLE_EQ(list->maxY(), 100);
    EXPECT_DOUBLE_EQ(list->getNowPercent(), 1);
    frames(1);
    EXPECT_DOUBLE_EQ(bar->y(), 120) << "shown at its top, never at a position of no number";
    tapAt(520, 480);
    tapAt(520, 120);
    EXPECT_DOUBLE_EQ(content->y(), 100);
    press(300);
    move(250);
    release(250);
    ASSERT_GT(settle(), 0);
    EXPECT_NEAR(content->y(), 100, 1.75) << "dragged, it comes back";
}

TEST_F(DragList, RemoveTakesEverythingOff)
{
    list->_remove();
    EXPECT_EQ(content->hitArea(), nullptr);
    EXPECT_EQ(content->numChildren(), 10);
    EXPECT_FALSE(taps.isRegistered(track.get()));
    EXPECT_FALSE(taps.isRegistered(up.get()));
    EXPECT_FALSE(taps.isRegistered(down.get()));
    press(300);
    move(200);
    EXPECT_DOUBLE_EQ(content->y(), 100) << "no longer listening";
}

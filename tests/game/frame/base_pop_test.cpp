// The pop-up base: opening and closing on the stage and the dim layer that
// follows the opening animation, stepped in the host's frame order.
#include "game/frame/Base_pop.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

class TestPop : public Base_pop {
public:
    explicit TestPop(Ref<Shape> bg) : m_bg(bg)
    {
        addChild(bg);
        setSynchroBgAlpha(bg.get(), this);
    }
    Shape* bg() const { return m_bg.get(); }

private:
    Ref<Shape> m_bg;
};

/** A pop-up whose own timeline has `frames` frames and a dim layer drawn at alpha 0.6. */
Ref<TestPop> makePop(int frames)
{
    auto t = std::make_shared<Timeline>();
    t->totalFrames = frames;
    t->frames.resize(frames);
    MovieClip::pushPendingTimeline(t, nullptr);
    auto bg = Shape::create();
    bg->setAlpha(0.6);
    auto p = adopt(new TestPop(bg));
    MovieClip::popPendingTimeline();
    return p;
}

struct PopFixture : ::testing::Test {
    Ref<Stage> stage = Stage::create();
    /** One frame as the host runs it: timelines, then the owner's step. */
    void frame(Base_pop& p)
    {
        stage->advanceTimelines();
        p.play_loop();
    }
};

} // namespace

TEST_F(PopFixture, MadeClosedAndStopped)
{
    auto p = makePop(5);
    stage->addChild(p);
    EXPECT_FALSE(p->visible());
    EXPECT_EQ(p->startFlg, 0);
    for (int i = 0; i < 3; ++i) stage->advanceTimelines();
    EXPECT_EQ(p->currentFrame(), 1);
}

TEST_F(PopFixture, DimLayerFollowsTheOpeningFrameByFrame)
{
    auto p = makePop(5);
    stage->addChild(p);
    p->setPosition(40, 70);
    p->to_start();
    EXPECT_EQ(p->startFlg, 1);
    EXPECT_TRUE(p->visible());
    EXPECT_DOUBLE_EQ(p->x(), 0);
    EXPECT_DOUBLE_EQ(p->y(), 0);
    EXPECT_DOUBLE_EQ(p->bg()->alpha(), 0);
    std::vector<double> alphas;
    p->play_loop(); // the owner's step in the frame that opened it: frame 1
    alphas.push_back(p->bg()->alpha());
    for (int i = 0; i < 6; ++i) {
        frame(*p);
        alphas.push_back(p->bg()->alpha());
    }
    const double want[] = {0.12, 0.24, 0.36, 0.48, 0.6, 0.6, 0.6}; // stops itself at its last frame
    for (size_t i = 0; i < alphas.size(); ++i)
        EXPECT_NEAR(alphas[i], want[i], 1e-9) << "step " << i;
    EXPECT_EQ(p->currentFrame(), 5);
}

TEST_F(PopFixture, ReopeningReplaysFromFrameOneAndTheFadeFromZero)
{
    auto p = makePop(4);
    stage->addChild(p);
    p->to_start();
    for (int i = 0; i < 5; ++i) frame(*p);
    p->to_stop();
    EXPECT_EQ(p->startFlg, 0);
    EXPECT_DOUBLE_EQ(p->x(), 3000);
    EXPECT_FALSE(p->visible());
    EXPECT_NEAR(p->bg()->alpha(), 0.6, 1e-9) << "the close leaves the dim layer as it was";
    p->setPosition(-50, 20); // moved while closed
    p->to_start();
    EXPECT_EQ(p->currentFrame(), 1);
    EXPECT_DOUBLE_EQ(p->bg()->alpha(), 0);
    EXPECT_DOUBLE_EQ(p->x(), 0);
    EXPECT_DOUBLE_EQ(p->y(), 0);
    frame(*p);
    EXPECT_EQ(p->currentFrame(), 2);
    EXPECT_NEAR(p->bg()->alpha(), 0.3, 1e-9);
}

TEST_F(PopFixture, WithoutStepsTheDimLayerKeepsItsLastAlpha)
{
    auto p = makePop(5);
    stage->addChild(p);
    p->to_start();
    frame(*p);
    double kept = p->bg()->alpha();
    for (int i = 0; i < 4; ++i) stage->advanceTimelines();
    EXPECT_EQ(p->currentFrame(), 5);
    EXPECT_DOUBLE_EQ(p->bg()->alpha(), kept);
}

TEST_F(PopFixture, AOneFramePopupShowsItsDimLayerAtOnce)
{
    auto p = makePop(1);
    stage->addChild(p);
    p->to_start();
    p->play_loop();
    EXPECT_NEAR(p->bg()->alpha(), 0.6, 1e-9);
}

TEST_F(PopFixture, RemoveDropsTheFadeAndTheReferences)
{
    auto p = makePop(5);
    stage->addChild(p);
    p->to_start();
    p->_remove();
    p->bg()->setAlpha(0.25);
    frame(*p);
    EXPECT_DOUBLE_EQ(p->bg()->alpha(), 0.25);
}

// Children that a clip's timeline places: made when their placement starts,
// kept (same object) while it lasts, removed when it ends, and left alone by
// the timeline when code moved or removed them.
#include "platform/core/Error.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

// Makes a Sprite per symbol, or a clip for symbols it has a timeline for.
class FakeFactory : public SymbolFactory {
public:
    Ref<DisplayObject> createSymbol(const std::string& name) override
    {
        ++made[name];
        auto t = timelines.find(name);
        if (t != timelines.end())
            return build(t->second);
        if (name == "Unknown")
            return nullptr;
        return Sprite::create();
    }
    Ref<MovieClip> build(std::shared_ptr<const Timeline> t)
    {
        MovieClip::pushPendingTimeline(std::move(t), this);
        Ref<MovieClip> clip = MovieClip::create();
        MovieClip::popPendingTimeline();
        return clip;
    }
    std::map<std::string, std::shared_ptr<const Timeline>> timelines;
    std::map<std::string, int> made;
};

// Builds a timeline from spans: placement `id` of `symbol`/`name` at `depth` on frames from..to.
struct Span {
    int id, depth;
    std::string symbol, name;
    int from, to;
    double x = 0, xStep = 0; // x on `from`, plus xStep per later frame (an animated placement)
};

std::shared_ptr<Timeline> timeline(int frames, const std::vector<Span>& spans, const std::string& symbol = "Clip")
{
    auto t = std::make_shared<Timeline>();
    t->symbol = symbol;
    t->totalFrames = frames;
    t->frames.resize(frames);
    for (int f = 1; f <= frames; ++f) {
        std::vector<const Span*> here;
        for (auto& s : spans)
            if (f >= s.from && f <= s.to)
                here.push_back(&s);
        std::sort(here.begin(), here.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
        for (auto* s : here) {
            FramePlacement p;
            p.placementId = s->id;
            p.depth = s->depth;
            p.symbol = s->symbol;
            p.name = s->name;
            p.matrix = Matrix::translation(s->x + s->xStep * (f - s->from), 0);
            t->frames[f - 1].push_back(p);
        }
    }
    return t;
}

std::vector<std::string> childNames(const Container& c)
{
    std::vector<std::string> out;
    for (auto& ch : c.children())
        out.push_back(ch->name());
    return out;
}

class ClipChildren : public testing::Test {
protected:
    FakeFactory factory;
};

TEST_F(ClipChildren, FrameOnlyChildrenComeAndGoWithTheirPlacement)
{
    auto clip = factory.build(timeline(5, {{1, 0, "Bg", "_bg", 1, 5}, {2, 1, "Eye", "eye", 2, 3}}));
    struct Row {
        int frame;
        bool eye;
    } rows[] = {{1, false}, {2, true}, {3, true}, {4, false}, {1, false}, {3, true}};
    for (auto& r : rows) {
        clip->gotoAndStop(r.frame);
        EXPECT_EQ(clip->getChildByName("eye") != nullptr, r.eye) << "frame " << r.frame;
        EXPECT_NE(clip->getChildByName("_bg"), nullptr);
    }
    EXPECT_EQ(factory.made["Bg"], 1);
    EXPECT_EQ(factory.made["Eye"], 2); // 2-3, then made again for the second visit
}

TEST_F(ClipChildren, PersistingChildKeepsItsIdentityAndFollowsTheAnimation)
{
    auto clip = factory.build(timeline(4, {{7, 0, "Panel", "panel", 1, 4, 10, 5}}));
    DisplayObject* first = clip->getChildByName("panel");
    ASSERT_NE(first, nullptr);
    WeakRef<DisplayObject> weak(first);
    for (int step = 0; step < 6; ++step) {
        clip->advance();
        ASSERT_EQ(clip->getChildByName("panel"), first) << "after step " << step;
        EXPECT_DOUBLE_EQ(first->x(), 10 + 5 * (clip->currentFrame() - 1));
    }
    EXPECT_TRUE(weak.alive());
    EXPECT_EQ(factory.made["Panel"], 1);
}

TEST_F(ClipChildren, ANewPlacementUnderTheSameNameIsANewObject)
{
    // A layer with two keyframes of different objects under one instance name.
    auto clip = factory.build(timeline(4, {{1, 0, "Btn", "btn", 1, 2}, {2, 0, "Btn", "btn", 3, 4}}));
    Ref<DisplayObject> a(clip->getChildByName("btn")); // held, so a new object cannot reuse its address
    clip->gotoAndStop(3);
    DisplayObject* b = clip->getChildByName("btn");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a.get(), b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(clip->numChildren(), 1);
}

TEST_F(ClipChildren, CodeChangesStayUntilTheTimelineAnimatesTheChild)
{
    // "still" never changes; "moving" changes x on frames 3..5.
    auto clip = factory.build(
        timeline(6, {{1, 0, "S", "still", 1, 6}, {2, 1, "M", "moving", 1, 2, 0}, {3, 1, "M", "moving2", 3, 6, 0, 4}}));
    auto* still = clip->getChildByName("still");
    still->setX(123);
    still->setAlpha(0.5);
    clip->gotoAndStop(4);
    clip->gotoAndStop(1);
    EXPECT_EQ(still->x(), 123);
    EXPECT_EQ(still->alpha(), 0.5);

    clip->gotoAndStop(3);
    auto* moving = clip->getChildByName("moving2");
    moving->setX(-50);
    clip->nextFrame(); // frame 4: animated, so the timeline sets x again
    EXPECT_DOUBLE_EQ(moving->x(), 4);
}

TEST_F(ClipChildren, StackingFollowsDepthAndCodeChildrenStayOnTop)
{
    auto clip = factory.build(timeline(3, {{1, 0, "A", "back", 1, 3}, {2, 5, "C", "front", 3, 3}, {3, 2, "B", "middle", 2, 3}}));
    auto mine = Sprite::create();
    mine->setName("code");
    clip->addChild(mine);
    clip->gotoAndStop(2);
    EXPECT_EQ(childNames(*clip), (std::vector<std::string>{"back", "middle", "code"}));
    clip->gotoAndStop(3);
    EXPECT_EQ(childNames(*clip), (std::vector<std::string>{"back", "middle", "front", "code"}));
    clip->gotoAndStop(1);
    EXPECT_EQ(childNames(*clip), (std::vector<std::string>{"back", "code"}));
    EXPECT_EQ(mine->parent(), clip.get());
}

TEST_F(ClipChildren, ChildRemovedByCodeIsNotMadeAgainWhilePlacementLasts)
{
    auto clip = factory.build(timeline(4, {{1, 0, "Guide", "guide", 1, 2}, {2, 0, "Guide", "guide", 4, 4}}));
    Ref<DisplayObject> guide(clip->getChildByName("guide"));
    guide->removeFromParent();
    clip->gotoAndStop(2);
    EXPECT_EQ(clip->getChildByName("guide"), nullptr);

    auto other = Sprite::create();
    other->addChild(guide); // code may reuse it elsewhere; the timeline does not take it back
    clip->gotoAndStop(4);   // a new placement: a new object
    ASSERT_NE(clip->getChildByName("guide"), nullptr);
    EXPECT_NE(clip->getChildByName("guide"), guide.get());
    EXPECT_EQ(guide->parent(), other.get());
}

TEST_F(ClipChildren, LoopingKeepsAChildThatSpansEveryFrame)
{
    auto clip = factory.build(timeline(3, {{1, 0, "Bg", "_bg", 1, 3}, {2, 1, "Fx", "fx", 1, 1}}));
    DisplayObject* bg = clip->getChildByName("_bg");
    for (int i = 0; i < 7; ++i)
        clip->advance();
    EXPECT_EQ(clip->getChildByName("_bg"), bg);
    EXPECT_EQ(factory.made["Bg"], 1);
    EXPECT_EQ(factory.made["Fx"], 3); // frame 1 at start, then at each return to frame 1
}

// A bound class as the symbol library makes it: its constructor already sees frame 1's children.
class Curtain : public MovieClip {
public:
    Curtain()
    {
        top = findChild<MovieClip>("top");
        seenInConstructor = numChildren();
    }
    MovieClip* top = nullptr;
    int seenInConstructor = 0;
};

TEST_F(ClipChildren, DerivedConstructorSeesFrame1ChildrenIncludingNestedClips)
{
    factory.timelines["Panel"] = timeline(2, {{1, 0, "Edge", "edge", 1, 2}}, "Panel");
    auto t = timeline(3, {{1, 0, "Panel", "top", 1, 3}, {2, 1, "Label", "label", 1, 1}}, "Curtain");
    MovieClip::pushPendingTimeline(t, &factory);
    Ref<Curtain> curtain = adopt(new Curtain());
    MovieClip::popPendingTimeline();
    ASSERT_NE(curtain->top, nullptr);
    EXPECT_EQ(curtain->seenInConstructor, 2);
    EXPECT_NE(curtain->top->getChildByName("edge"), nullptr); // the nested clip took its own timeline
    EXPECT_EQ(curtain->top->timeline()->symbol, "Panel");
    EXPECT_EQ(curtain->timeline()->symbol, "Curtain");
    // A clip made after the pop has no timeline again.
    EXPECT_EQ(MovieClip::create()->timeline(), nullptr);
}

TEST_F(ClipChildren, ScriptSeesTheChildrenOfTheFrameItJumpedTo)
{
    auto clip = factory.build(timeline(4, {{1, 0, "Dialog", "_dialog", 4, 4}}));
    MovieClip* raw = clip.get();
    bool found = false;
    clip->addFrameScript(2, [&, raw] {
        raw->gotoAndStop(4);
        found = raw->getChildByName("_dialog") != nullptr;
    });
    clip->gotoAndPlay(2);
    EXPECT_TRUE(found);
}

TEST_F(ClipChildren, RemovedHandlerThatMovesThePlayheadDoesNotMixFrames)
{
    auto clip = factory.build(timeline(3, {{1, 0, "A", "a", 1, 1}, {2, 1, "B", "b", 2, 2}, {3, 2, "C", "c", 3, 3}}));
    MovieClip* raw = clip.get();
    bool once = false;
    clip->getChildByName("a")->addEventListener(EventType::REMOVED, [&, raw](Event&) {
        if (!once) {
            once = true;
            raw->gotoAndStop(3);
        }
    });
    clip->gotoAndStop(2);
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_EQ(childNames(*clip), (std::vector<std::string>{"c"}));
}

TEST_F(ClipChildren, FactoryFailureIsADeveloperErrorNamingTheClip)
{
    auto clip = factory.build(timeline(2, {{1, 0, "Unknown", "x", 2, 2}}, "Broken"));
    try {
        clip->gotoAndStop(2);
        FAIL() << "no error";
    } catch (const DeveloperError& e) {
        EXPECT_NE(std::string(e.what()).find("Broken"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Unknown"), std::string::npos) << e.what();
    }
}

TEST_F(ClipChildren, StageStepsTimelineChildrenFromTheNextFrame)
{
    factory.timelines["Wisp"] = timeline(4, {}, "Wisp");
    auto stage = Stage::create();
    auto clip = factory.build(timeline(3, {{1, 0, "Wisp", "wisp", 2, 3}}));
    stage->addChild(clip);
    stage->advanceTimelines(); // parent on 1
    stage->advanceTimelines(); // parent on 2: the wisp is made now, not stepped
    auto* wisp = clip->findChild<MovieClip>("wisp");
    ASSERT_NE(wisp, nullptr);
    int wispRuns = 0;
    wisp->addFrameScript(1, [&] { ++wispRuns; });
    EXPECT_EQ(wispRuns, 0);
    stage->advanceTimelines(); // parent on 3; the wisp's first step: frame 1
    EXPECT_EQ(wisp->currentFrame(), 1);
    EXPECT_EQ(wispRuns, 1);
    EXPECT_EQ(clip->getChildByName("wisp"), wisp);
}

} // namespace

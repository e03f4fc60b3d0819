// The frame-scripted editor symbols run their rule each time they enter its
// frame, and the will-o'-wisps play once and stop.
#include "WidgetFixture.h"

#include "game/scenes/omu_fla/FrameScriptedSymbols.h"
#include "platform/core/Error.h"
#include "platform/display/Container.h"

namespace {

using FrameSymbols = WidgetFixture;

// Advances the clip by hand, without a stage or host, so the number of steps is exactly the number
// of frames played.
void step(plat::MovieClip& c, int n = 1)
{
    for (int i = 0; i < n; ++i) c.advance();
}

TEST_F(FrameSymbols, FrameOneRulesHideFadeOrUntouchThemselves)
{
    auto parent = plat::Sprite::create();
    auto guide = make<AdGuideMC>("AdGuide420x350");
    auto dummy = make<InvisibleDummyMC>("InvisibleDummy");
    auto icon = make<IconGuideMC>("IconGuide");
    auto hiding = make<SelfHidingMC>("SelfHidingMC");
    auto bg = make<BgGuideMC>("BgGuide");
    // The five references have different types, so the list holds base pointers. The references
    // above stay alive through the test, which lets bg be examined after it has left its parent.
    for (plat::MovieClip* c : std::initializer_list<plat::MovieClip*>{guide.get(), dummy.get(), icon.get(), hiding.get(), bg.get()}) {
        parent->addChild(plat::Ref<plat::DisplayObject>(c));
        // Stepped only after it was added, because the background guide needs a parent to take
        // itself off.
        step(*c);
    }
    EXPECT_FALSE(guide->visible());
    plat::Rect r = guide->getBounds(parent.get());
    EXPECT_EQ(r.width, 420) << "a hidden guide keeps its size for the ad frame";
    EXPECT_EQ(r.height, 350);
    EXPECT_TRUE(dummy->visible());
    EXPECT_EQ(dummy->alpha(), 0);
    EXPECT_TRUE(dummy->mouseEnabled()) << "the dummy still takes taps";
    EXPECT_TRUE(icon->visible());
    EXPECT_FALSE(icon->mouseEnabled());
    EXPECT_FALSE(icon->mouseChildren());
    EXPECT_FALSE(hiding->visible());
    EXPECT_FALSE(bg->visible());
    EXPECT_EQ(bg->parent(), nullptr) << "the background guide takes itself off its parent";
    // Five were added and one removed itself; the other guides stay in place even when hidden.
    EXPECT_EQ(parent->numChildren(), 4);
}

TEST_F(FrameSymbols, EffectClipsStopAndHideAtTheirFrameEveryTimeTheyArePlayed)
{
    struct Case {
        const char* symbol;
        int from, end;
    } cases[] = {{"StrawEffect", 1, StrawEffectMC::END_FRAME}, {"HourglassLight", 2, HourglassLightMC::END_FRAME}};
    for (const Case& c : cases) {
        plat::Ref<plat::MovieClip> clip = make<plat::MovieClip>(c.symbol);
        // The second round proves that the rule runs on each entry into the end frame, not just
        // the first time. The clip has to be made visible again because the round before hid it.
        for (int round = 1; round <= 2; ++round) {
            clip->setVisible(true);
            clip->gotoAndPlay(c.from);
            // A clip that starts at frame 1 and ends at 23 needs 23 - 1 = 22 steps, so it stands
            // on its end frame exactly when the loop is done.
            step(*clip, c.end - c.from);
            EXPECT_EQ(clip->currentFrame(), c.end) << c.symbol << " round " << round;
            EXPECT_FALSE(clip->isPlaying()) << c.symbol;
            EXPECT_FALSE(clip->visible()) << c.symbol << " round " << round;
            // A few steps more show that the clip really stopped and does not run on while hidden.
            step(*clip, 5);
            EXPECT_EQ(clip->currentFrame(), c.end) << c.symbol;
        }
    }
}

TEST_F(FrameSymbols, TheSchoolGhostHoldsUntilPlayedOnAndHidesAtItsEnd)
{
    auto ghost = make<SchoolGhostMC>("SchoolGhost");
    EXPECT_TRUE(ghost->child("_in")) << "the part that takes the tap";
    const auto& labels = ghost->currentLabels();
    // The list counts from 0, so the second label is labels[1]; the size is asserted first because
    // the next line would read past the end of a shorter list.
    ASSERT_GE(labels.size(), 2u);
    EXPECT_LE(labels[1].frame, SchoolGhostMC::HOLD_FRAME) << "it answers taps from its second label, before the hold";
    EXPECT_GT(ghost->frameOfLabel("closeFrame"), SchoolGhostMC::HOLD_FRAME);
    EXPECT_EQ(ghost->totalFrames(), SchoolGhostMC::END_FRAME);

    for (int round = 1; round <= 2; ++round) {
        ghost->setVisible(true);
        ghost->gotoAndPlay(1);
        // Far more steps than are needed to reach the hold: the exact number does not matter as
        // long as the ghost stops there by itself, and a missed stop would carry it past.
        step(*ghost, 200);
        EXPECT_EQ(ghost->currentFrame(), SchoolGhostMC::HOLD_FRAME) << round;
        EXPECT_TRUE(ghost->visible());
        // The hold has no time limit. Playing on must start at a label behind the hold frame, as
        // checked above, or the ghost would stop at the hold again.
        ghost->gotoAndPlay("closeFrame");
        step(*ghost, 200);
        EXPECT_EQ(ghost->currentFrame(), SchoolGhostMC::END_FRAME) << round;
        EXPECT_FALSE(ghost->visible()) << round;
    }
}

TEST_F(FrameSymbols, WillOWispsPlayOnceAndStopAtTheirLastFrame)
{
    for (int k = 1; k <= BitmapDataMaster::WISP_KINDS; ++k) {
        plat::Ref<plat::MovieClip> wisp = cache->getWilloWispClass(k).create();
        ASSERT_TRUE(dynamic_cast<WillOWispMC*>(wisp.get())) << k;
        EXPECT_GE(wisp->totalFrames(), 24) << k;
        // The clip starts out stopped, so gotoAndPlay below has to set it going again as well as
        // move it.
        wisp->stop(); // as the cemetery makes them
        for (int round = 1; round <= 2; ++round) {
            wisp->gotoAndPlay(1);
            // The ten steps beyond the length would show a clip that started over at frame 1
            // instead of stopping on its last frame.
            step(*wisp, wisp->totalFrames() + 10);
            EXPECT_FALSE(wisp->isPlaying()) << k;
            EXPECT_EQ(wisp->currentFrame(), wisp->totalFrames()) << k;
        }
    }
}

TEST(FrameRuleContract, ArtWithTooFewFramesIsADeveloperErrorNamingTheSymbol)
{
    // Uses a library of its own, without the shipped art, so that the real effect class can be
    // bound to a symbol that is too short for it.
    plat::SymbolLibrary lib;
    lib.bindClass<StrawEffectMC>("ShortStraw");
    lib.loadText(R"({"format": 1, "symbols": {"ShortStraw": {"kind": "clip", "frames": 10, "layers": []}}})", "short.json");
    try {
        // The error is expected when the clip is built. Binding and loading stand outside the try
        // block, so an exception from them would fail the test.
        lib.create("ShortStraw");
        FAIL() << "a 10-frame straw effect has no frame 23";
    } catch (const plat::DeveloperError& e) {
        EXPECT_NE(std::string(e.what()).find("ShortStraw"), std::string::npos) << e.what();
    }
}

} // namespace

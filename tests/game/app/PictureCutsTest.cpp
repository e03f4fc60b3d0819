// The renderer's overdraw cuts change no picture of the real game: every
// frame from the start scene through a change to the title under the loading
// curtain is rendered with the cuts and without, and the two are compared.
#include "GameRun.h"

#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Draws the same stage twice after a step of the game, once with the overdraw cuts and once
// without, and demands equal pixels. One lambda does both drawings, adds up the renderers'
// counters and reports the place of a difference. The sums are checked at the end, because equal
// pictures prove nothing if no cut was ever made.
struct Comparison {
    int differing = 0; // pixels
    int largest = 0;   // channel difference, in 1/255
};

// Runs over a's size, so b must be at least as large. 0xff000010 against 0xff000013 counts as one
// differing pixel with a largest difference of 3.
Comparison compare(const plat::RenderTarget& a, const plat::RenderTarget& b)
{
    Comparison c;
    for (int y = 0; y < a.height(); ++y) {
        const uint32_t* ra = a.row(y);
        const uint32_t* rb = b.row(y);
        for (int x = 0; x < a.width(); ++x) {
            if (ra[x] == rb[x])
                continue;
            ++c.differing;
            for (int shift = 0; shift < 32; shift += 8)
                c.largest = std::max(c.largest, std::abs(int((ra[x] >> shift) & 0xff) - int((rb[x] >> shift) & 0xff)));
        }
    }
    return c;
}

TEST(PictureCuts, EveryFrameOfTheStartTheCurtainAndTheTitleLooksTheSame)
{
    GameRun g;
    plat::Stage& stage = g.host().core().stage();
    plat::Renderer cut, full;
    full.setOverdrawCuts(false);
    plat::RenderTarget withCuts(640, 960), withoutCuts(640, 960);
    int hidden = 0, cleared = 0, alphaShapes = 0, frames = 0;
    auto check = [&](const std::string& where) {
        cut.render(stage, withCuts);
        full.render(stage, withoutCuts);
        hidden += cut.stats().hidden;
        cleared += cut.stats().clearSkipped;
        // A shape that takes its alpha in its colour needs no group, so the full drawing's surplus
        // of groups counts those shapes.
        alphaShapes += full.stats().groups - cut.stats().groups;
        ++frames;
        Comparison c = compare(withCuts, withoutCuts);
        EXPECT_EQ(c.differing, 0) << where << ": " << c.differing << " pixels differ, by up to " << c.largest << "/255";
    };
    for (int f = 0; f < 60 && !g.started("StartScene"); ++f) {
        g.frames(1);
        check("launch frame " + std::to_string(f));
    }
    g.finishChange();
    check("start scene");
    g.scenes().toScene("TitleScene", false);
    // Goes on until the scene has started and the curtain has left the display tree; the limit of
    // 400 ends a change that hangs.
    for (int f = 0; f < 400 && (!g.scenes().isStarted() || g.scenes().curtain()->parent()); ++f) {
        g.frames(1);
        check("change frame " + std::to_string(f) + " (curtain frame " +
              std::to_string(g.scenes().curtain()->currentFrame()) + ")");
    }
    check("title");
    EXPECT_GT(frames, 20);
    EXPECT_GT(hidden, 0) << "the shut curtain hides the scenes under it";
    EXPECT_GT(cleared, 0) << "an opaque scene covers the background";
    EXPECT_GT(alphaShapes, 0) << "the curtain's veil takes its alpha in its colour";
}

} // namespace

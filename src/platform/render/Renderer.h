#pragma once
// Renders a display tree with Cairo, premultiplied throughout.
//
// Per object: invisible objects and objects serving as masks are skipped;
// the local transform goes on the cairo matrix; alpha below 1 composites the
// object through a group (a Bitmap, or a chain ending in one, paints with
// alpha directly); a colour transform runs one pixel pass over its group; a
// mask keeps the content's group and uses the mask's rendered alpha as
// coverage, placed by the mask's own concatenated transform (a mask is drawn
// whatever its visible flag; its alpha and colour transform count).
//
// Chains: an object with no content of its own and exactly one drawn child
// (without a mask) is folded into that child: transforms multiply, alphas
// multiply and colour transforms concatenate, so nested colour transforms in
// a chain cost one pass. A colour transform deeper down beside siblings gets
// its own pass.
//
// Groups are clipped to the object's bounds (rounded out, plus a pixel), so
// content must lie within contentBounds().
//
// A shape below full alpha whose fills lie apart (and that has no lines) is
// painted with the alpha in its colours rather than through a group.
//
// Overdraw: a child that later siblings cover completely with opaque pixels
// is not drawn, and neither is the background when the tree covers the whole
// target. Opaque pixels are those of an opaque bitmap (not transparent) or of
// a drawing's first fill when it is one full-alpha rectangle, under transforms
// that only scale and move, with full alpha all the way, no mask and no colour
// transform that could lower alpha; only whole pixels inside such an area
// count, so what is left out could never have shown. A child covered across
// a whole side is drawn under a pixel-aligned clip to the part that shows.
#include <vector>
#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"

#include <cstdint>

typedef struct _cairo cairo_t;

namespace plat {

class Container;
class DisplayObject;
class RenderTarget;

class Renderer {
public:
    /** Counts of the last render, for tests and benchmarks. */
    struct Stats {
        int objects = 0;      // objects whose content was painted
        int groups = 0;       // offscreen groups pushed (alpha, colour, mask content, mask)
        int colorPasses = 0;  // pixel passes run
        int masks = 0;        // masks applied
        int hidden = 0;       // children not drawn: later siblings cover them
        int clipped = 0;      // children drawn only where later siblings leave them showing
        bool clearSkipped = false; // the tree covered the whole target
    };

    /** Opaque colour 0xRRGGBB under the tree (default black). */
    void setBackground(uint32_t rgb);
    uint32_t background() const { return m_background; }

    /** Clears the target to the background and renders root (its own transform ignored). */
    void render(const DisplayObject& root, RenderTarget& target);
    /** True when anything drawn changed since the last render(), or root or target is not the same. */
    bool needsRender(const DisplayObject& root, const RenderTarget& target) const;
    /** render() only when needsRender(); returns whether it rendered. A host skips presenting when false. */
    bool renderIfChanged(const DisplayObject& root, RenderTarget& target);

    /**
     * Renders root's content and descendants into cr under cr's current
     * matrix and clip. Root's own transform, alpha, colour transform,
     * visibility and mask are ignored; ct applies to the result. Used by
     * render() and BitmapData::draw.
     */
    void renderSubtree(cairo_t* cr, const DisplayObject& root, const ColorTransform& ct = {});

    /**
     * Where the stage's origin sits in the frame: a frame taller (or wider)
     * than the stage shows the stage centred, with the art's margins around it.
     */
    void setViewOffset(Point offset) { m_viewOffset = offset; }
    Point viewOffset() const { return m_viewOffset; }

    /** Leave out what opaque content covers (on by default; off draws everything, for comparison). */
    void setOverdrawCuts(bool on) { m_overdrawCuts = on; }

    /** Smooth every bitmap whatever its own flag (BitmapData::draw with smoothing). */
    void setForceSmoothing(bool v) { m_forceSmoothing = v; }

    const Stats& stats() const { return m_stats; }

private:
    struct Chain;
    static Chain resolveChain(const DisplayObject& node);
    void drawNode(const DisplayObject& node, bool asMask);
    void drawBody(const DisplayObject& end, double alpha);
    void drawGrouped(const DisplayObject& node, const Chain& chain, const Matrix& device);
    bool clipToBounds(const Rect& localBounds, const Matrix& device, const Rect* extraDevice);
    Matrix maskParentDevice(const DisplayObject& mask) const;

    /** Whole device pixels, x0 <= x < x1, y0 <= y < y1. */
    struct PixelBox {
        double x0, y0, x1, y1;
    };
    using Covers = std::vector<PixelBox>;
    void coverOf(const DisplayObject& node, const Matrix& parentDevice, Covers& out, int depth) const;
    void contentCover(const DisplayObject& node, const Matrix& device, Covers& out, int depth) const;
    void drawChildren(const Container& box);
    bool takesAlphaInColour(const DisplayObject& end, const Matrix& device) const;

    cairo_t* m_cr = nullptr;
    const DisplayObject* m_root = nullptr;
    Matrix m_base;          // root space to device space
    int m_maskDepth = 0;
    bool m_forceSmoothing = false;
    bool m_overdrawCuts = true;
    uint32_t m_background = 0x000000;
    Stats m_stats;

    // What the last render() drew, for needsRender().
    WeakRef<DisplayObject> m_lastRoot;
    const RenderTarget* m_lastTarget = nullptr;
    uint64_t m_lastTargetGeneration = 0;
    uint64_t m_lastChange = 0;
    Point m_viewOffset;
    Point m_lastViewOffset;
};

} // namespace plat

#include "platform/render/Renderer.h"

#include "platform/display/Container.h"
#include "platform/display/Graphics.h"
#include "platform/render/Bitmap.h"
#include "platform/render/PixelOps.h"
#include "platform/render/RenderTarget.h"

#include <cairo.h>
#include <algorithm>
#include <cmath>

namespace plat {

namespace {

constexpr int kMaxMaskDepth = 8; // a mask of a mask of ...; deeper means a cycle

Matrix fromCairo(const cairo_matrix_t& m) { return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}; }

void setMatrix(cairo_t* cr, const Matrix& m)
{
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_set_matrix(cr, &cm);
}

Matrix currentMatrix(cairo_t* cr)
{
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return fromCairo(m);
}

// Cairo puts the whole context into an error state on a singular matrix, so
// objects scaled to zero are skipped before their matrix gets near it.
bool invertible(const Matrix& m)
{
    double det = m.determinant();
    return std::isfinite(det) && det != 0 && std::isfinite(m.tx) && std::isfinite(m.ty);
}

bool drawable(const DisplayObject& o) { return o.visible() && !o.isMask() && o.alpha() > 0; }

void colorPass(cairo_pattern_t* group, const ColorTransform& ct)
{
    cairo_surface_t* s = nullptr;
    if (cairo_pattern_get_surface(group, &s) != CAIRO_STATUS_SUCCESS || !s)
        return;
    if (cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE) {
        pixel::applyColorTransform(s, ct);
        return;
    }
    cairo_surface_t* img = cairo_surface_map_to_image(s, nullptr);
    pixel::applyColorTransform(img, ct);
    cairo_surface_unmap_image(s, img);
}

} // namespace

/** An object with the single-child descendants folded into it (see the header). */
struct Renderer::Chain {
    const DisplayObject* end;
    Matrix local; // end's space to the node's parent space
    double alpha;
    ColorTransform ct;
};

void Renderer::setBackground(uint32_t rgb)
{
    m_background = rgb & 0xffffff;
    m_lastTarget = nullptr; // next frame differs
}

bool Renderer::needsRender(const DisplayObject& root, const RenderTarget& target) const
{
    return DisplayObject::changeCount() != m_lastChange || !m_lastRoot.is(&root) || m_lastTarget != &target ||
           target.generation() != m_lastTargetGeneration || !(m_viewOffset == m_lastViewOffset);
}

bool Renderer::renderIfChanged(const DisplayObject& root, RenderTarget& target)
{
    if (!needsRender(root, target))
        return false;
    render(root, target);
    return true;
}

void Renderer::render(const DisplayObject& root, RenderTarget& target)
{
    // Taken before drawing: a change made while drawing shows next frame.
    m_lastChange = DisplayObject::changeCount();
    m_lastRoot = WeakRef<DisplayObject>(&root);
    m_lastTarget = &target;
    m_lastTargetGeneration = target.generation();
    m_lastViewOffset = m_viewOffset;

    cairo_t* cr = cairo_create(target.surface());
    bool covered = false;
    if (m_overdrawCuts) {
        Covers covers;
        contentCover(root, Matrix::translation(m_viewOffset.x, m_viewOffset.y), covers, 0);
        for (const PixelBox& b : covers)
            covered = covered || (b.x0 <= 0 && b.y0 <= 0 && b.x1 >= target.width() && b.y1 >= target.height());
    }
    if (!covered) {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr, ((m_background >> 16) & 0xff) / 255.0, ((m_background >> 8) & 0xff) / 255.0,
                             (m_background & 0xff) / 255.0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    cairo_translate(cr, m_viewOffset.x, m_viewOffset.y);
    renderSubtree(cr, root);
    m_stats.clearSkipped = covered;
    cairo_destroy(cr);
    cairo_surface_flush(target.surface());
}

void Renderer::renderSubtree(cairo_t* cr, const DisplayObject& root, const ColorTransform& ct)
{
    // Kept aside so a nested use (a paint hook drawing a subtree) leaves this one intact.
    cairo_t* outerCr = m_cr;
    const DisplayObject* outerRoot = m_root;
    Matrix outerBase = m_base;
    int outerDepth = m_maskDepth;
    m_cr = cr;
    m_root = &root;
    m_base = currentMatrix(cr);
    m_maskDepth = 0;
    m_stats = {};

    if (ct.isIdentity()) {
        drawBody(root, 1.0);
    } else {
        cairo_save(cr);
        if (clipToBounds(root.localBounds(), m_base, nullptr)) {
            cairo_push_group(cr);
            ++m_stats.groups;
            drawBody(root, 1.0);
            cairo_pattern_t* content = cairo_pop_group(cr);
            colorPass(content, ct);
            ++m_stats.colorPasses;
            cairo_set_source(cr, content);
            cairo_paint(cr);
            cairo_pattern_destroy(content);
        }
        cairo_restore(cr);
    }

    m_cr = outerCr;
    m_root = outerRoot;
    m_base = outerBase;
    m_maskDepth = outerDepth;
}

Renderer::Chain Renderer::resolveChain(const DisplayObject& node)
{
    Chain c{&node, node.matrix(), node.alpha(), node.colorTransform()};
    while (true) {
        const DisplayObject* at = c.end;
        if (!at->contentBounds().isEmpty())
            break;
        auto* box = dynamic_cast<const Container*>(at);
        if (!box)
            break;
        const DisplayObject* only = nullptr;
        int count = 0;
        for (auto& ch : box->children()) {
            if (drawable(*ch)) {
                only = ch.get();
                if (++count > 1)
                    break;
            }
        }
        if (count != 1 || only->mask())
            break;
        Matrix m = only->matrix();
        if (!invertible(m))
            break;
        // Moving the child's alpha outside the outer colour transform is exact
        // only while that transform cannot raise alpha.
        bool alphaCommutes = c.ct.alphaOffset == 0 && c.ct.alphaMultiplier <= 1;
        if (only->alpha() < 1 && !alphaCommutes)
            break;
        c.local = m.then(c.local);
        c.alpha *= only->alpha();
        c.ct = c.ct.concat(only->colorTransform());
        c.end = only;
    }
    return c;
}

void Renderer::drawNode(const DisplayObject& node, bool asMask)
{
    if (!asMask && (!node.visible() || node.isMask()))
        return;
    if (node.alpha() <= 0)
        return;
    Chain c = resolveChain(node);
    cairo_matrix_t saved;
    cairo_get_matrix(m_cr, &saved);
    Matrix device = c.local.then(fromCairo(saved));
    if (!invertible(device))
        return;
    setMatrix(m_cr, device);
    bool grouped = !c.ct.isIdentity() || node.mask() ||
                   (c.alpha < 1 && !dynamic_cast<const Bitmap*>(c.end) && !takesAlphaInColour(*c.end, device));
    if (grouped)
        drawGrouped(node, c, device);
    else
        drawBody(*c.end, c.alpha);
    cairo_set_matrix(m_cr, &saved);
}

void Renderer::drawBody(const DisplayObject& end, double alpha)
{
    ++m_stats.objects;
    if (auto* bmp = dynamic_cast<const Bitmap*>(&end)) {
        bmp->paint(m_cr, alpha, m_forceSmoothing);
        return;
    }
    if (alpha < 1) {
        if (auto* shape = dynamic_cast<const Shape*>(&end)) {
            shape->graphics().paint(m_cr, alpha); // its fills lie apart (takesAlphaInColour)
            return;
        }
    }
    end.paintContent(m_cr);
    if (auto* box = dynamic_cast<const Container*>(&end))
        drawChildren(*box);
}

bool Renderer::takesAlphaInColour(const DisplayObject& end, const Matrix& device) const
{
    auto* shape = dynamic_cast<const Shape*>(&end);
    if (!m_overdrawCuts || !shape)
        return false;
    std::vector<Rect> runs;
    if (!shape->graphics().fillRuns(runs))
        return false;
    // Apart by a whole pixel in the frame, so no pixel gets two of them.
    std::vector<Rect> px;
    for (const Rect& r : runs) {
        Rect d = device.applyToRect(r);
        px.push_back({std::floor(d.x) - 1, std::floor(d.y) - 1, std::ceil(d.right()) - std::floor(d.x) + 2,
                      std::ceil(d.bottom()) - std::floor(d.y) + 2});
    }
    for (size_t i = 0; i < px.size(); ++i)
        for (size_t j = i + 1; j < px.size(); ++j)
            if (!px[i].intersected(px[j]).isEmpty())
                return false;
    return true;
}

namespace {

// What of `vis` is left outside `c`, when that is one box: a cover across the whole width (or
// height) of it takes away its top or bottom (left or right) part.
void cutAway(double& x0, double& y0, double& x1, double& y1, double cx0, double cy0, double cx1, double cy1)
{
    if (cx0 <= x0 && cx1 >= x1) {
        if (cy0 <= y0 && cy1 > y0)
            y0 = std::min(y1, cy1);
        else if (cy1 >= y1 && cy0 < y1)
            y1 = std::max(y0, cy0);
    } else if (cy0 <= y0 && cy1 >= y1) {
        if (cx0 <= x0 && cx1 > x0)
            x0 = std::min(x1, cx1);
        else if (cx1 >= x1 && cx0 < x1)
            x1 = std::max(x0, cx0);
    }
}

} // namespace

void Renderer::drawChildren(const Container& box)
{
    const auto& kids = box.children();
    if (!m_overdrawCuts || kids.size() < 2) {
        for (auto& ch : kids)
            drawNode(*ch, false);
        return;
    }
    // Back to front: what the later siblings cover opaquely, then which children lie wholly
    // under it (not drawn) or partly, across a whole side (drawn only where they can show).
    const Matrix device = currentMatrix(m_cr);
    Covers covers;
    std::vector<char> hidden(kids.size(), 0);
    std::vector<PixelBox> clips(kids.size(), PixelBox{0, 0, 0, 0});
    std::vector<char> clipped(kids.size(), 0);
    for (size_t i = kids.size(); i-- > 0;) {
        const DisplayObject& kid = *kids[i];
        if (!drawable(kid))
            continue;
        if (!covers.empty()) {
            Rect b = kid.matrix().then(device).applyToRect(kid.localBounds());
            // Rounded out a pixel more than any antialiased edge reaches.
            PixelBox vis{std::floor(b.x) - 1, std::floor(b.y) - 1, std::ceil(b.right()) + 1, std::ceil(b.bottom()) + 1};
            if (std::isfinite(vis.x0 + vis.y0 + vis.x1 + vis.y1)) {
                const PixelBox whole = vis;
                for (const PixelBox& c : covers)
                    cutAway(vis.x0, vis.y0, vis.x1, vis.y1, c.x0, c.y0, c.x1, c.y1);
                if (!(vis.x1 > vis.x0 && vis.y1 > vis.y0)) {
                    hidden[i] = 1;
                    continue;
                }
                if (vis.x0 != whole.x0 || vis.y0 != whole.y0 || vis.x1 != whole.x1 || vis.y1 != whole.y1) {
                    clips[i] = vis;
                    clipped[i] = 1;
                }
            }
        }
        coverOf(kid, device, covers, 0);
    }
    for (size_t i = 0; i < kids.size(); ++i) {
        if (hidden[i]) {
            ++m_stats.hidden;
            continue;
        }
        if (!clipped[i]) {
            drawNode(*kids[i], false);
            continue;
        }
        // A pixel-aligned clip: the pixels inside come out as they would without it.
        ++m_stats.clipped;
        cairo_save(m_cr);
        cairo_identity_matrix(m_cr);
        cairo_new_path(m_cr);
        const PixelBox& c = clips[i];
        cairo_rectangle(m_cr, c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0);
        cairo_clip(m_cr);
        setMatrix(m_cr, device);
        drawNode(*kids[i], false);
        cairo_restore(m_cr);
    }
}

namespace {

// Two boxes that share a whole edge make one (the halves of a curtain, tiles of a floor).
bool mergeInto(double& ax0, double& ay0, double& ax1, double& ay1, double bx0, double by0, double bx1, double by1)
{
    if (ax0 == bx0 && ax1 == bx1 && by0 <= ay1 && by1 >= ay0) {
        ay0 = std::min(ay0, by0);
        ay1 = std::max(ay1, by1);
        return true;
    }
    if (ay0 == by0 && ay1 == by1 && bx0 <= ax1 && bx1 >= ax0) {
        ax0 = std::min(ax0, bx0);
        ax1 = std::max(ax1, bx1);
        return true;
    }
    // One inside the other.
    if (bx0 >= ax0 && by0 >= ay0 && bx1 <= ax1 && by1 <= ay1)
        return true;
    if (ax0 >= bx0 && ay0 >= by0 && ax1 <= bx1 && ay1 <= by1) {
        ax0 = bx0, ay0 = by0, ax1 = bx1, ay1 = by1;
        return true;
    }
    return false;
}

} // namespace

void Renderer::coverOf(const DisplayObject& node, const Matrix& parentDevice, Covers& out, int depth) const
{
    constexpr int kMaxDepth = 8; // deeper content is drawn whether covered or not: the search stays cheap
    if (depth > kMaxDepth || !drawable(node) || node.alpha() < 1 || node.mask())
        return;
    const ColorTransform& ct = node.colorTransform();
    if (!ct.isIdentity() && ct.alphaMultiplier * 255 + ct.alphaOffset < 255)
        return; // may lower alpha: nothing under it stays hidden for sure
    contentCover(node, node.matrix().then(parentDevice), out, depth);
}

void Renderer::contentCover(const DisplayObject& node, const Matrix& device, Covers& out, int depth) const
{
    if (device.b != 0 || device.c != 0 || !invertible(device))
        return; // turned or skewed: its edges cut pixels
    auto add = [&](const Rect& local, double margin) {
        if (local.isEmpty())
            return;
        Rect d = device.applyToRect(local);
        PixelBox b{std::ceil(d.x) + margin, std::ceil(d.y) + margin, std::floor(d.right()) - margin,
                   std::floor(d.bottom()) - margin};
        if (!(b.x1 > b.x0 && b.y1 > b.y0) || !std::isfinite(b.x0 + b.y0 + b.x1 + b.y1))
            return;
        for (PixelBox& c : out)
            if (mergeInto(c.x0, c.y0, c.x1, c.y1, b.x0, b.y0, b.x1, b.y1))
                return;
        out.push_back(b);
    };
    if (auto* bmp = dynamic_cast<const Bitmap*>(&node)) {
        const BitmapData* data = bmp->bitmapData();
        if (data && !data->disposed() && !data->transparent()) {
            // A smoothed edge blends with the outside over about a source pixel.
            bool smooth = bmp->smoothing() || m_forceSmoothing;
            double margin = smooth ? std::ceil(std::max(std::fabs(device.a), std::fabs(device.d))) + 1 : 1;
            add(data->rect(), margin);
        }
    } else if (auto* shape = dynamic_cast<const Shape*>(&node)) {
        add(shape->graphics().opaqueRect(), 0);
    } else if (auto* sprite = dynamic_cast<const Sprite*>(&node)) {
        if (const Graphics* g = sprite->graphicsIfAny())
            add(g->opaqueRect(), 0);
    }
    if (auto* box = dynamic_cast<const Container*>(&node))
        for (auto& ch : box->children())
            coverOf(*ch, device, out, depth + 1);
}

void Renderer::drawGrouped(const DisplayObject& node, const Chain& c, const Matrix& device)
{
    const DisplayObject* mask = node.mask();
    if (mask && m_maskDepth >= kMaxMaskDepth)
        return; // masks that mask each other: nothing sensible to draw
    Matrix maskDevice;
    Rect maskBox;
    if (mask) {
        maskDevice = maskParentDevice(*mask);
        maskBox = mask->matrix().then(maskDevice).applyToRect(mask->localBounds());
    }

    cairo_save(m_cr);
    if (!clipToBounds(c.end->localBounds(), device, mask ? &maskBox : nullptr)) {
        cairo_restore(m_cr);
        return;
    }
    cairo_push_group(m_cr);
    ++m_stats.groups;
    drawBody(*c.end, 1.0);
    cairo_pattern_t* content = cairo_pop_group(m_cr);
    if (!c.ct.isIdentity()) {
        colorPass(content, c.ct);
        ++m_stats.colorPasses;
    }

    if (mask) {
        cairo_push_group(m_cr);
        ++m_stats.groups;
        setMatrix(m_cr, maskDevice);
        ++m_maskDepth;
        drawNode(*mask, true);
        --m_maskDepth;
        setMatrix(m_cr, device); // the coverage pattern is placed by the matrix at pop time
        if (c.alpha < 1) {
            cairo_set_operator(m_cr, CAIRO_OPERATOR_DEST_IN);
            cairo_set_source_rgba(m_cr, 0, 0, 0, c.alpha);
            cairo_paint(m_cr);
            cairo_set_operator(m_cr, CAIRO_OPERATOR_OVER);
        }
        cairo_pattern_t* coverage = cairo_pop_group(m_cr);
        cairo_set_source(m_cr, content);
        cairo_mask(m_cr, coverage);
        cairo_pattern_destroy(coverage);
        ++m_stats.masks;
    } else {
        cairo_set_source(m_cr, content);
        if (c.alpha < 1)
            cairo_paint_with_alpha(m_cr, c.alpha);
        else
            cairo_paint(m_cr);
    }
    cairo_pattern_destroy(content);
    cairo_restore(m_cr);
}

bool Renderer::clipToBounds(const Rect& localBounds, const Matrix& device, const Rect* extraDevice)
{
    Rect box = device.applyToRect(localBounds);
    if (extraDevice)
        box = box.intersected(*extraDevice);
    if (box.isEmpty() || !std::isfinite(box.x) || !std::isfinite(box.y) || !std::isfinite(box.width) || !std::isfinite(box.height))
        return false;
    // Rounded out to whole pixels (a pixel-aligned clip is cheap) with room for antialiasing.
    constexpr double kFar = 1 << 20;
    double x0 = std::max(-kFar, std::floor(box.x) - 1), y0 = std::max(-kFar, std::floor(box.y) - 1);
    double x1 = std::min(kFar, std::ceil(box.right()) + 1), y1 = std::min(kFar, std::ceil(box.bottom()) + 1);
    if (x1 <= x0 || y1 <= y0)
        return false;
    cairo_identity_matrix(m_cr);
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(m_cr);
    double cx0, cy0, cx1, cy1;
    cairo_clip_extents(m_cr, &cx0, &cy0, &cx1, &cy1);
    setMatrix(m_cr, device);
    return cx1 > cx0 && cy1 > cy0;
}

Matrix Renderer::maskParentDevice(const DisplayObject& mask) const
{
    Matrix toRoot;
    bool inTree = false;
    for (const Container* p = mask.parent(); p; p = p->parent()) {
        if (p == m_root) {
            inTree = true;
            break;
        }
        toRoot = toRoot.then(p->matrix());
    }
    if (!inTree) {
        // A mask outside the rendered subtree is placed through stage space.
        Matrix global = mask.parent() ? mask.parent()->concatenatedMatrix() : Matrix();
        toRoot = global.then(m_root->concatenatedMatrix().inverted());
    }
    return toRoot.then(m_base);
}

} // namespace plat

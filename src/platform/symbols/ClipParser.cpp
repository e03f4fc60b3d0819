// A clip's labels and layers of keyframes -> the per-frame placements of its Timeline.
//
// Identity: on one layer, a keyframe that places the same symbol under the same
// instance name as the keyframe before it (or that names no content at all)
// continues that object; anything else starts a new one. Properties a keyframe
// leaves out are those of the object's previous keyframe. A keyframe with
// "tween": true in-betweens linearly to the next keyframe of the same object.
#include "platform/symbols/ArtParser.h"

#include <algorithm>
#include <map>

namespace plat {

namespace {

// A thousand times magnified is already far past any stage; more only stalls the renderer.
constexpr double kScaleLimit = 1000;

// The defaults describe an untouched placement, and a keyframe that starts a new object falls back
// to them for whatever it leaves out.
struct Props {
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true;
    ColorTransform color;
};

// A keyframe once its identity is settled: props holds the complete set of values, inherited ones
// included, so the expansion into frames never has to look further back than the keyframe itself.
struct Keyframe {
    int frame = 1;
    int id = 0; // 0: a blank keyframe (nothing on the layer)
    std::string symbol, name;
    Props props;
    bool tween = false;
    std::string field; // path of the keyframe, for errors
    const ArtJson* json = nullptr;
};

double lerp(double a, double b, double t) { return a + (b - a) * t; }

// Every numeric property moves linearly by t, while visible cannot be in-betweened and keeps a's
// value until b's own frame. Rotation is blended as a plain number, not along the shorter way
// round: 350 to 10 at t 0.5 gives 180.
Props lerp(const Props& a, const Props& b, double t)
{
    Props p;
    p.x = lerp(a.x, b.x, t);
    p.y = lerp(a.y, b.y, t);
    p.scaleX = lerp(a.scaleX, b.scaleX, t);
    p.scaleY = lerp(a.scaleY, b.scaleY, t);
    p.rotation = lerp(a.rotation, b.rotation, t);
    p.alpha = lerp(a.alpha, b.alpha, t);
    p.visible = a.visible;
    auto& c = p.color;
    c.redMultiplier = lerp(a.color.redMultiplier, b.color.redMultiplier, t);
    c.greenMultiplier = lerp(a.color.greenMultiplier, b.color.greenMultiplier, t);
    c.blueMultiplier = lerp(a.color.blueMultiplier, b.color.blueMultiplier, t);
    c.alphaMultiplier = lerp(a.color.alphaMultiplier, b.color.alphaMultiplier, t);
    c.redOffset = lerp(a.color.redOffset, b.color.redOffset, t);
    c.greenOffset = lerp(a.color.greenOffset, b.color.greenOffset, t);
    c.blueOffset = lerp(a.color.blueOffset, b.color.blueOffset, t);
    c.alphaOffset = lerp(a.color.alphaOffset, b.color.alphaOffset, t);
    return p;
}

// Fields left out take the identity values (multiplier 1, offset 0), not those of the previous
// keyframe, so a keyframe's "color" replaces the inherited transform as a whole.
ColorTransform parseColor(const ArtNode& n)
{
    n.allowOnly({"redMultiplier", "greenMultiplier", "blueMultiplier", "alphaMultiplier", "redOffset", "greenOffset",
                 "blueOffset", "alphaOffset"});
    ColorTransform c;
    c.redMultiplier = n.number("redMultiplier", 1);
    c.greenMultiplier = n.number("greenMultiplier", 1);
    c.blueMultiplier = n.number("blueMultiplier", 1);
    c.alphaMultiplier = n.number("alphaMultiplier", 1);
    c.redOffset = n.number("redOffset", 0);
    c.greenOffset = n.number("greenOffset", 0);
    c.blueOffset = n.number("blueOffset", 0);
    c.alphaOffset = n.number("alphaOffset", 0);
    return c;
}

// On entry p holds either the defaults or the continued object's last values. Each read passes the
// current value as its fallback, which is how a property that is left out carries over.
void readProps(const ArtNode& k, Props& p)
{
    p.x = k.bounded("x", p.x, kArtCoordinateLimit);
    p.y = k.bounded("y", p.y, kArtCoordinateLimit);
    if (k.has("scale")) {
        if (k.has("scaleX") || k.has("scaleY"))
            k.failAt("scale", "give scale or scaleX/scaleY, not both");
        // Sets both axes here; the two reads below then find no key of their own and keep this
        // value. With "scale": 2 both end up as 2.
        p.scaleX = p.scaleY = k.member("scale").bounded(kScaleLimit);
    }
    p.scaleX = k.bounded("scaleX", p.scaleX, kScaleLimit);
    p.scaleY = k.bounded("scaleY", p.scaleY, kScaleLimit);
    p.rotation = k.bounded("rotation", p.rotation, kArtCoordinateLimit);
    p.alpha = k.number("alpha", p.alpha);
    if (p.alpha < 0 || p.alpha > 1)
        k.failAt("alpha", "must be 0..1");
    p.visible = k.boolean("visible", p.visible);
    if (k.has("color") && k.has("brightness"))
        k.failAt("brightness", "give color or brightness, not both");
    if (k.has("color"))
        p.color = parseColor(k.member("color"));
    if (k.has("brightness")) {
        double b = k.requireNumber("brightness");
        if (b < -1 || b > 1)
            k.failAt("brightness", "must be -1..1");
        // Brightness is stored as a colour transform, so it overwrites an inherited "color", just
        // as a later "color" overwrites it.
        p.color = ColorTransform::brightness(b);
    }
}

// The matrix is composed from properties that are already in-betweened, so a tween blends
// position, scale and angle rather than matrix entries. The depth is the zero-based layer index.
FramePlacement toPlacement(const Keyframe& k, const Props& p, int depth)
{
    FramePlacement fp;
    fp.placementId = k.id;
    fp.depth = depth;
    fp.symbol = k.symbol;
    fp.name = k.name;
    fp.matrix = Matrix::compose(p.x, p.y, p.scaleX, p.scaleY, p.rotation);
    fp.alpha = p.alpha;
    fp.visible = p.visible;
    fp.colorTransform = p.color;
    return fp;
}

} // namespace

// Works in two passes. The first turns each layer into resolved keyframes and finds the last frame
// used; only then is the clip's length known, and the second pass spreads the keyframes over the
// frames. Symbols made from inline shapes and texts are appended to out, and the placements refer
// to them by name.
ClipDef parseClip(const ArtNode& n, std::vector<SymbolDef>& out)
{
    n.allowOnly({"kind", "frames", "labels", "layers"});
    const std::string& clipName = n.symbol();
    ClipDef def;
    auto t = std::make_shared<Timeline>();
    t->symbol = clipName;

    // Labels, in timeline order (file order among labels of one frame).
    int lastUsedFrame = 1;
    if (auto labels = n.optionalMember("labels")) {
        labels->requireObject();
        // The JSON type keeps keys in file order, which the stable sort below preserves within a
        // frame: b at 5, a at 5, c at 1 becomes c, b, a.
        for (auto it = labels->json().begin(); it != labels->json().end(); ++it) {
            ArtNode l = labels->member(it.key());
            if (it.key().empty())
                l.fail("a label needs a name");
            int f = l.integer();
            if (f < 1)
                l.fail("label frame must be 1 or more");
            t->labels.push_back({it.key(), f});
            // A label counts towards the clip's length even when no keyframe reaches its frame.
            lastUsedFrame = std::max(lastUsedFrame, f);
        }
        std::stable_sort(t->labels.begin(), t->labels.end(),
                         [](const FrameLabel& a, const FrameLabel& b) { return a.frame < b.frame; });
    }

    // Keyframes of every layer, identity resolved.
    std::vector<std::vector<Keyframe>> layers;
    // The counter runs across all layers, so two objects of one clip never share an id. It starts
    // at 1 because 0 marks a blank keyframe.
    int nextId = 1;
    if (auto ls = n.optionalMember("layers")) {
        if (!ls->isArray())
            ls->fail("expected an array of layers, got " + describeJson(ls->json()));
        for (size_t li = 0; li < ls->size(); ++li) {
            ArtNode layer = ls->element(li);
            layer.requireObject();
            // A layer is a list of keyframes, or (short form) a single keyframe from frame 1.
            std::vector<ArtNode> kfs;
            if (layer.has("keyframes")) {
                layer.allowOnly({"layer", "keyframes"});
                ArtNode list = layer.member("keyframes");
                if (!list.isArray())
                    list.fail("expected an array of keyframes, got " + describeJson(list.json()));
                for (size_t i = 0; i < list.size(); ++i)
                    kfs.push_back(list.element(i));
            } else {
                // The layer object itself is read as the keyframe, so it meets the same key check
                // as a listed one.
                kfs.push_back(layer);
            }
            std::vector<Keyframe> resolved;
            for (auto& k : kfs) {
                k.allowOnly({"frame", "symbol", "shape", "text", "empty", "new", "name", "x", "y", "scale", "scaleX",
                             "scaleY", "rotation", "alpha", "visible", "color", "brightness", "tween"});
                Keyframe kf;
                kf.field = k.path();
                // Points at the JSON value, not at the ArtNode, which is gone when this layer is
                // done. The second pass rebuilds a node from it for its errors, so the JSON must
                // stay alive and unchanged until this function returns.
                kf.json = &k.json();
                kf.frame = k.integer("frame", 1);
                if (kf.frame < 1)
                    k.failAt("frame", "must be 1 or more");
                // Equal frames are refused too. The second pass depends on this: each keyframe
                // covers at least one frame, and the tween's divisor is never zero.
                if (!resolved.empty() && kf.frame <= resolved.back().frame)
                    k.failAt("frame", "keyframes must be in increasing frame order (frame " +
                                          std::to_string(kf.frame) + " after frame " +
                                          std::to_string(resolved.back().frame) + ")");
                int contents = k.has("symbol") + k.has("shape") + k.has("text") + k.has("empty");
                if (contents > 1)
                    k.fail("give only one of symbol, shape, text and empty");
                // Points into resolved, so it must not be used after the push_back at the end of
                // this loop body, which may move the elements.
                const Keyframe* prev = resolved.empty() ? nullptr : &resolved.back();
                bool continues = false;
                if (k.has("empty")) {
                    if (!k.boolean("empty", false))
                        k.failAt("empty", "only \"empty\": true is meaningful");
                    if (k.has("name"))
                        k.failAt("name", "an empty keyframe places nothing to name");
                    kf.id = 0;
                } else if (k.has("symbol")) {
                    kf.symbol = k.member("symbol").string();
                    if (kf.symbol.empty())
                        k.failAt("symbol", "empty symbol name");
                    // One entry per keyframe that names a symbol, so the list can hold the same
                    // symbol several times, each with its own field path. Inline symbols are not
                    // listed.
                    def.references.push_back({kf.symbol, k.pathOf("symbol")});
                    bool sameSymbol = prev && prev->id && prev->symbol == kf.symbol;
                    // The name is inherited only when the symbol matches. After symbol A named
                    // "a", A without a name continues the object, while A named "b" begins
                    // another. A blank keyframe in between also ends the object.
                    kf.name = k.string("name", sameSymbol ? prev->name : "");
                    continues = sameSymbol && prev->name == kf.name && !k.boolean("new", false);
                } else if (k.has("shape") || k.has("text")) {
                    // Inline content becomes a symbol of its own, named after its place.
                    SymbolDef inl;
                    // Frames strictly increase within a layer, so layer number and frame make the
                    // name unique in the clip: the first layer of clip Loading at frame 5 gives
                    // "Loading#1@5".
                    inl.name = clipName + "#" + std::to_string(li + 1) + "@" + std::to_string(kf.frame);
                    inl.file = n.file();
                    if (k.has("shape")) {
                        inl.kind = SymbolKind::Shape;
                        inl.shape.commands = parseShapeCommands(k.member("shape"));
                    } else {
                        inl.kind = SymbolKind::Text;
                        inl.text = parseText(k.member("text"));
                    }
                    kf.symbol = inl.name;
                    kf.name = k.string("name", "");
                    out.push_back(std::move(inl));
                } else {
                    // No content named: the previous keyframe's object goes on with new properties.
                    if (!prev || !prev->id)
                        k.fail("a keyframe without symbol, shape or text continues the object of the keyframe "
                               "before it, and there is none");
                    kf.symbol = prev->symbol;
                    kf.name = k.string("name", prev->name);
                    // Repeating the same name is accepted; only a different one fails, since the
                    // name is part of the object's identity.
                    if (kf.name != prev->name)
                        k.failAt("name", "cannot rename the continued object '" + prev->name + "'");
                    continues = true;
                }
                if (k.has("new") && !k.has("symbol"))
                    k.failAt("new", "only a keyframe with a symbol can ask for a new instance");
                if (!k.has("empty")) {
                    // continues is set only where prev exists. The old properties must be copied
                    // before readProps, which overwrites just the ones this keyframe gives.
                    kf.id = continues ? prev->id : nextId++;
                    if (continues)
                        kf.props = prev->props;
                    readProps(k, kf.props);
                } else {
                    // Refusing "tween" here as well means a blank keyframe never reaches the
                    // expansion with tween set.
                    for (const char* prop : {"x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha", "visible",
                                             "color", "brightness", "tween"})
                        if (k.has(prop))
                            k.failAt(prop, "an empty keyframe takes no properties");
                }
                // Unlike the properties, tween is not inherited: each keyframe has to ask for its
                // own.
                kf.tween = k.boolean("tween", false);
                lastUsedFrame = std::max(lastUsedFrame, kf.frame);
                resolved.push_back(std::move(kf));
            }
            layers.push_back(std::move(resolved));
        }
    }

    // Read after labels and layers because the check needs the last used frame. A larger number
    // holds the final keyframes longer: last keyframe at 12 with "frames": 20 stays up to 20.
    if (auto f = n.optionalMember("frames")) {
        int frames = f->integer();
        if (frames < 1 || frames > 100000)
            f->fail("must be 1..100000");
        if (frames < lastUsedFrame)
            f->fail("the clip has " + std::to_string(frames) + " frames but a keyframe or label uses frame " +
                    std::to_string(lastUsedFrame));
        t->totalFrames = frames;
    } else {
        // The last used frame starts at 1, so a clip without labels or layers still has one frame.
        t->totalFrames = lastUsedFrame;
    }
    t->frames.resize(t->totalFrames);

    // Expand keyframes to frames; one instance name once per frame.
    std::vector<std::map<std::string, size_t>> namesOnFrame(t->totalFrames);
    for (size_t li = 0; li < layers.size(); ++li) {
        auto& kfs = layers[li];
        for (size_t i = 0; i < kfs.size(); ++i) {
            const Keyframe& k = kfs[i];
            // Inclusive end of the span. Keyframes at 1 and 5 in a clip of 10 frames cover 1..4
            // and 5..10.
            int end = i + 1 < kfs.size() ? kfs[i + 1].frame - 1 : t->totalFrames;
            ArtNode kn(*k.json, n.file(), clipName, k.field);
            if (k.tween) {
                // Equal ids mean the same object, so a tween cannot run into a blank keyframe, a
                // different symbol or the end of the layer.
                if (i + 1 >= kfs.size() || kfs[i + 1].id != k.id || k.id == 0)
                    kn.failAt("tween", "the next keyframe on this layer must continue the same object");
            }
            // A blank keyframe adds no placement; it has done its work by ending the span before
            // it.
            if (k.id == 0)
                continue;
            if (!k.name.empty()) {
                for (int f = k.frame; f <= end; ++f) {
                    // The first layer to place a name on a frame keeps the entry, and another
                    // layer then fails on the first shared frame. Two layers may use one name as
                    // long as their spans do not overlap.
                    auto [it, fresh] = namesOnFrame[f - 1].emplace(k.name, li);
                    if (!fresh && it->second != li)
                        kn.failAt("name", "instance name '" + k.name + "' is also placed by layer " +
                                              std::to_string(it->second + 1) + " on frame " + std::to_string(f));
                }
            }
            for (int f = k.frame; f <= end; ++f) {
                Props p = k.props;
                // From keyframe 1 to keyframe 5, frames 1, 2, 3 and 4 get t = 0, 0.25, 0.5 and
                // 0.75. Frame 5 belongs to the next keyframe, which supplies the end values
                // exactly.
                if (k.tween)
                    p = lerp(k.props, kfs[i + 1].props, double(f - k.frame) / double(kfs[i + 1].frame - k.frame));
                // Layers are handled in order, so every frame's list is sorted by ascending depth.
                // Frames count from 1, the vector from 0.
                t->frames[f - 1].push_back(toPlacement(k, p, static_cast<int>(li)));
            }
        }
    }
    // From here on the timeline is shared as const, so all changes to it must come before this
    // line.
    def.timeline = std::move(t);
    return def;
}

} // namespace plat

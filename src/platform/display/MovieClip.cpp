#include "platform/display/MovieClip.h"

#include "platform/core/Error.h"

#include <algorithm>
#include <utility>

namespace plat {

namespace {

struct PendingTimeline {
    std::shared_ptr<const Timeline> timeline;
    SymbolFactory* factory = nullptr;
};
thread_local PendingTimeline t_pending;

// Two scripts that keep jumping to each other stop after this many hops.
constexpr int kMaxScriptHops = 64;

const std::vector<FrameLabel>& noLabels()
{
    static const std::vector<FrameLabel> empty;
    return empty;
}

bool samePlacement(const FramePlacement& a, const FramePlacement& b)
{
    return a.symbol == b.symbol && a.name == b.name && a.matrix == b.matrix && a.alpha == b.alpha &&
           a.visible == b.visible && a.colorTransform == b.colorTransform;
}

} // namespace

void MovieClip::pushPendingTimeline(std::shared_ptr<const Timeline> t, SymbolFactory* factory)
{
    t_pending.timeline = std::move(t);
    t_pending.factory = factory;
}

void MovieClip::popPendingTimeline()
{
    t_pending = PendingTimeline{};
}

MovieClip::MovieClip()
{
    // Take the pending timeline at once, so that clips built for frame 1's
    // children do not take it too.
    if (t_pending.timeline) {
        m_timeline = std::move(t_pending.timeline);
        m_factory = t_pending.factory;
        t_pending = PendingTimeline{};
        buildFrame(1);
    }
}

MovieClip::~MovieClip() = default;

int MovieClip::totalFrames() const
{
    return m_timeline ? std::max(1, m_timeline->totalFrames) : 1;
}

const std::vector<FrameLabel>& MovieClip::currentLabels() const
{
    return m_timeline ? m_timeline->labels : noLabels();
}

std::string MovieClip::currentLabel() const
{
    std::string found;
    int best = 0;
    for (auto& l : currentLabels())
        if (l.frame <= m_currentFrame && l.frame >= best) {
            best = l.frame;
            found = l.name;
        }
    return found;
}

std::string MovieClip::currentFrameLabel() const
{
    for (auto& l : currentLabels())
        if (l.frame == m_currentFrame)
            return l.name;
    return {};
}

int MovieClip::frameOfLabel(const std::string& label) const
{
    for (auto& l : currentLabels())
        if (l.name == label)
            return l.frame;
    return 0;
}

int MovieClip::clampFrame(int f) const
{
    return std::clamp(f, 1, totalFrames());
}

std::string MovieClip::describe() const
{
    std::string s = "clip '" + (name().empty() ? std::string("(unnamed)") : name()) + "'";
    if (m_timeline && !m_timeline->symbol.empty())
        s += " (symbol '" + m_timeline->symbol + "')";
    return s;
}

int MovieClip::resolveLabel(const std::string& label) const
{
    int f = frameOfLabel(label);
    if (f == 0)
        throw DeveloperError(describe() + " has no frame label '" + label + "'");
    return f;
}

void MovieClip::play() { m_playing = true; }
void MovieClip::stop() { m_playing = false; }

void MovieClip::gotoAndPlay(int frame)
{
    m_playing = true;
    enterFrame(clampFrame(frame), true);
}

void MovieClip::gotoAndStop(int frame)
{
    m_playing = false;
    enterFrame(clampFrame(frame), true);
}

void MovieClip::gotoAndPlay(const std::string& label) { gotoAndPlay(resolveLabel(label)); }
void MovieClip::gotoAndStop(const std::string& label) { gotoAndStop(resolveLabel(label)); }

void MovieClip::nextFrame()
{
    m_playing = false;
    if (m_currentFrame < totalFrames())
        enterFrame(m_currentFrame + 1, true);
}

void MovieClip::prevFrame()
{
    m_playing = false;
    if (m_currentFrame > 1)
        enterFrame(m_currentFrame - 1, true);
}

void MovieClip::addFrameScript(int frame, std::function<void()> script)
{
    if (frame < 1 || frame > totalFrames())
        throw DeveloperError("addFrameScript: frame " + std::to_string(frame) + " is outside 1.." +
                             std::to_string(totalFrames()) + " of " + describe());
    if (script)
        m_scripts[frame] = std::move(script);
    else
        m_scripts.erase(frame);
}

void MovieClip::advance()
{
    if (m_enteredFrame == 0) {
        // First step of a fresh clip: it stays where it is and runs that frame's script.
        enterFrame(m_currentFrame, true);
        return;
    }
    if (!m_playing || totalFrames() == 1)
        return;
    enterFrame(m_currentFrame == totalFrames() ? 1 : m_currentFrame + 1, true);
}

void MovieClip::enterFrame(int frame, bool runScript)
{
    // Going to the frame already shown does nothing more (its script does not run again).
    if (frame == m_currentFrame && m_enteredFrame == frame)
        return;
    if (frame != m_currentFrame) {
        m_currentFrame = frame;
        buildFrame(frame);
    }
    if (!runScript)
        return;
    if (m_inScript) {
        // Inside a script of this clip: the playhead has moved, the script of
        // the new frame runs once the current script has returned.
        m_pendingGoto = frame;
        return;
    }
    runScriptsFrom(frame);
}

void MovieClip::runScriptsFrom(int frame)
{
    Ref<MovieClip> keep(this); // a script may drop the last other reference to this clip
    int f = frame;
    for (int hops = 0;; ++hops) {
        m_enteredFrame = f;
        auto it = m_scripts.find(f);
        if (it == m_scripts.end())
            return;
        std::function<void()> script = it->second; // the script may replace itself
        m_pendingGoto = 0;
        m_inScript = true;
        try {
            script();
        } catch (...) {
            m_inScript = false;
            m_pendingGoto = 0;
            throw;
        }
        m_inScript = false;
        int next = std::exchange(m_pendingGoto, 0);
        // A goto back to the frame whose script just ran does not run it again.
        if (next == 0 || (next == f && m_currentFrame == f))
            return;
        f = next;
        if (hops + 1 >= kMaxScriptHops) {
            m_enteredFrame = f;
            trace(describe() + ": frame scripts kept jumping (" + std::to_string(kMaxScriptHops) +
                  " gotos in one step); stopped at frame " + std::to_string(f));
            return;
        }
    }
}

void MovieClip::applyPlacement(DisplayObject& o, const FramePlacement& p)
{
    if (o.name() != p.name)
        o.setName(p.name);
    o.setMatrix(p.matrix);
    o.setAlpha(p.alpha);
    o.setVisible(p.visible);
    o.setColorTransform(p.colorTransform);
}

int MovieClip::insertionIndex(int depth) const
{
    // Before the first timeline child that lies deeper in front; otherwise just
    // above the topmost timeline child; code-added children stay above.
    int above = -1;
    int lastTimeline = -1;
    for (auto& [id, weak] : m_placed) {
        DisplayObject* o = weak.get();
        if (!o || o->parent() != this)
            continue;
        int idx = getChildIndex(o);
        auto lp = m_lastPlacement.find(id);
        int d = lp == m_lastPlacement.end() ? 0 : lp->second.depth;
        if (d > depth && (above < 0 || idx < above))
            above = idx;
        lastTimeline = std::max(lastTimeline, idx);
    }
    if (above >= 0)
        return above;
    return lastTimeline + 1;
}

void MovieClip::buildFrame(int frame)
{
    if (!m_timeline || frame < 1 || frame > static_cast<int>(m_timeline->frames.size()))
        return;
    Ref<MovieClip> keep(this);
    const std::vector<FramePlacement>& placements = m_timeline->frames[frame - 1];
    // A handler of the added/removed events may move the playhead again; the
    // newer build then owns the children and this one stops.
    const unsigned gen = ++m_buildGen;

    std::set<int> present;
    for (auto& p : placements)
        present.insert(p.placementId);

    // Placements that ended: their objects leave (only if still ours).
    std::vector<int> ended;
    for (auto& [id, weak] : m_placed)
        if (!present.count(id))
            ended.push_back(id);
    for (int id : ended) {
        Ref<DisplayObject> o = m_placed[id].lock();
        m_placed.erase(id);
        m_lastPlacement.erase(id);
        // Forgotten before the removal, so childDetached does not take it for code's doing.
        if (o && o->parent() == this) {
            removeChild(o.get());
            if (gen != m_buildGen)
                return;
        }
    }
    for (auto it = m_takenByCode.begin(); it != m_takenByCode.end();)
        it = present.count(*it) ? std::next(it) : m_takenByCode.erase(it);

    for (auto& p : placements) {
        if (m_takenByCode.count(p.placementId))
            continue;
        auto found = m_placed.find(p.placementId);
        DisplayObject* existing = found == m_placed.end() ? nullptr : found->second.get();
        if (existing && existing->parent() == this) {
            // Only a change of placement is applied, so code that moved a
            // timeline child keeps its change until the timeline animates it.
            auto& last = m_lastPlacement[p.placementId];
            if (!samePlacement(last, p)) {
                applyPlacement(*existing, p);
                last = p;
            }
            continue;
        }
        if (!m_factory)
            throw DeveloperError(describe() + ": frame " + std::to_string(frame) + " places '" + p.symbol +
                                 "' but the clip has no symbol factory");
        Ref<DisplayObject> o = m_factory->createSymbol(p.symbol);
        if (!o)
            throw DeveloperError(describe() + ": frame " + std::to_string(frame) + " places unknown symbol '" +
                                 p.symbol + "'");
        applyPlacement(*o, p);
        int index = insertionIndex(p.depth);
        m_placed[p.placementId] = WeakRef<DisplayObject>(o);
        m_lastPlacement[p.placementId] = p;
        addChildAt(o, index);
        if (gen != m_buildGen)
            return;
    }
}

void MovieClip::childDetached(DisplayObject* child)
{
    // Code removed or moved a timeline child: the timeline forgets it and does
    // not make it again while that placement lasts.
    for (auto it = m_placed.begin(); it != m_placed.end(); ++it)
        if (it->second.is(child)) {
            m_takenByCode.insert(it->first);
            m_lastPlacement.erase(it->first);
            m_placed.erase(it);
            return;
        }
}

} // namespace plat

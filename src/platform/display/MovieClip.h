#pragma once
// A timeline clip: 1-based integer frames, labels, frame scripts and children
// that exist on some frames only.
//
// Timing rules (pinned by tests):
// - The stage steps every clip on the display list once per frame (see
//   Stage::advanceTimelines). A playing clip moves one frame and runs the
//   script of the frame it entered. It loops from the last frame to frame 1.
// - A freshly made clip stays on frame 1 for its first step and runs frame 1's
//   script then (also when it was stopped before that step). A clip of one
//   frame runs that script once and never again by stepping.
// - gotoAndPlay/gotoAndStop enter the frame at once and run its script. A goto
//   to the frame already entered changes only playing/stopped (no script).
//   Out-of-range frame numbers are clamped to 1..totalFrames.
// - A goto made inside a frame script of the same clip moves the playhead and
//   builds the frame at once (currentFrame and the children are those of the
//   new frame when the script goes on), but the new frame's script runs after
//   the current script returns, not recursively (capped at 64 hops in one
//   step, so two scripts that jump to each other cannot hang; a trace names
//   the clip). The last goto of a script wins.
// - nextFrame/prevFrame stop the clip and enter the next/previous frame (no
//   wrap: at the last/first frame they only stop).
// - A clip started with gotoAndPlay(2) that stops itself on its last frame N
//   reports N after exactly N - 2 steps.
//
// Timeline children:
// - An instance-named child that persists across frames keeps its identity
//   (same FramePlacement::placementId on consecutive frames).
// - A child is made through the SymbolFactory when its placement starts, put
//   among the timeline children by depth (code-added children stay above), and
//   removed when its placement ends. Its properties are applied only when its
//   placement differs from the one applied last, so code that moves a timeline
//   child keeps its change until the timeline animates that child.
// - A timeline child that code removes (or moves to another parent) is not
//   made again while that placement lasts. Code-added children are never
//   touched by the timeline.
#include "platform/display/Container.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace plat {

struct FrameLabel {
    std::string name;
    int frame = 1;
};

/** One object placed on a frame: which symbol, under which instance name, with which properties. */
struct FramePlacement {
    /** Same id on consecutive frames = the same object (identity is kept). */
    int placementId = 0;
    /** Stacking order among the timeline's placements (higher is in front). */
    int depth = 0;
    std::string symbol;
    std::string name;
    Matrix matrix;
    double alpha = 1;
    bool visible = true;
    ColorTransform colorTransform;
};

/** The immutable description of a clip's frames, shared by all its instances. */
struct Timeline {
    /** The library symbol it describes (named in error messages). */
    std::string symbol;
    int totalFrames = 1;
    std::vector<FrameLabel> labels;                    // in timeline order
    std::vector<std::vector<FramePlacement>> frames;   // frames[f - 1], back to front
};

/** Makes library symbols by name (the symbol library implements it). */
class SymbolFactory {
public:
    virtual ~SymbolFactory() = default;
    virtual Ref<DisplayObject> createSymbol(const std::string& name) = 0;
};

class MovieClip : public Sprite {
public:
    /** A clip with one empty frame (or, while the symbol library builds a symbol, that symbol's timeline). */
    static Ref<MovieClip> create() { return adopt(new MovieClip()); }
    ~MovieClip() override;

    int currentFrame() const { return m_currentFrame; }
    int totalFrames() const;
    /** The label at or before the current frame, empty when none. */
    std::string currentLabel() const;
    /** The label exactly on the current frame, empty when none. */
    std::string currentFrameLabel() const;
    const std::vector<FrameLabel>& currentLabels() const;
    bool isPlaying() const { return m_playing; }
    /** Frame number of a label, 0 when the label does not exist. */
    int frameOfLabel(const std::string& label) const;

    void play();
    void stop();
    void gotoAndPlay(int frame);
    void gotoAndStop(int frame);
    /** Throws a DeveloperError naming the clip and the label when the label does not exist. */
    void gotoAndPlay(const std::string& label);
    void gotoAndStop(const std::string& label);
    void nextFrame();
    void prevFrame();

    /** Attaches code to a frame (replaces any script there); an empty function removes it. */
    void addFrameScript(int frame, std::function<void()> script);

    /** One timeline step; called by the stage once per frame. */
    void advance();

    /** The timeline this clip was built from (null for a clip made in code). */
    const Timeline* timeline() const { return m_timeline.get(); }

    // Used by the symbol library while it builds a symbol: the next MovieClip
    // constructed on this thread takes this timeline and builds its frame 1.
    static void pushPendingTimeline(std::shared_ptr<const Timeline> t, SymbolFactory* factory);
    static void popPendingTimeline();

protected:
    MovieClip();

private:
    void enterFrame(int frame, bool runScript);
    void runScriptsFrom(int frame);
    void buildFrame(int frame);
    int clampFrame(int f) const;
    int resolveLabel(const std::string& label) const;

    std::shared_ptr<const Timeline> m_timeline;
    SymbolFactory* m_factory = nullptr;
    std::map<int, std::function<void()>> m_scripts;
    std::map<int, WeakRef<DisplayObject>> m_placed; // placementId -> child
    std::map<int, FramePlacement> m_lastPlacement;  // placementId -> what was applied
    int m_currentFrame = 1;
    int m_enteredFrame = 0; // the frame whose script has run; 0: none yet
    bool m_playing = true;
    bool m_inScript = false;
    int m_pendingGoto = 0;  // a goto asked for from inside a script
    unsigned m_buildGen = 0;     // bumped by every buildFrame
    std::set<int> m_takenByCode; // placements whose object code removed or moved elsewhere

    void childDetached(DisplayObject* child) override;
    void applyPlacement(DisplayObject& o, const FramePlacement& p);
    int insertionIndex(int depth) const;
    std::string describe() const;
};

} // namespace plat

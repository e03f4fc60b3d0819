#pragma once
// Scripted input for the headless host: one action a line,
//
//   FRAME ACTION [X Y | PATH | MS]
//
//   12 tap 320 480            press and release at stage coordinates
//   12 tap root.start_btn     ... at the centre of the object at an instance path (from the stage)
//   30 press 100 200          also: move, release (coordinates or a path)
//   40 deactivate             lifecycle notices: deactivate, activate, exiting (no argument)
//   50 wait root.Scene.btn    holds the script until the object at the path is on
//                             show and takes taps (at most 240 frames, or as many as
//                             a number after the path says); later actions move on
//                             by the frames waited
//   41 wall +900000           moves the wall clock on by MS (or to MS without a sign)
//                             (the clock stays within 0 .. kMaxWallClockMs)
//
// Frames count from 1. Pointer actions are delivered in their frame's input
// step; notices and wall-clock moves arrive between frames, before that frame.
// Blank lines and lines starting with # are ignored. Actions of one frame keep
// their order in the file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace plat {

/** The latest wall clock a run may be given: 9999-12-31T23:59:59.999Z, far from int64 overflow. */
constexpr int64_t kMaxWallClockMs = 253'402'300'799'999;

struct ScriptAction {
    enum class Kind { Press, Move, Release, Tap, Deactivate, Activate, Exiting, Wall, Wait };
    /** The frames a wait holds by default before the run fails. */
    static constexpr int64_t kDefaultWaitLimit = 240;
    int64_t frame = 1;
    Kind kind = Kind::Tap;
    /** Pointer actions: a path, or stage coordinates when the path is empty. */
    std::string path;
    double x = 0, y = 0;
    /** Wall: the new wall clock, or the amount to move it by when relative. */
    int64_t wallMs = 0;
    bool wallRelative = false;
    /** Wait: the most frames it may hold the script. */
    int64_t waitLimit = kDefaultWaitLimit;
    /** "file:line", for messages about the action. */
    std::string origin;

    bool isPointer() const { return kind == Kind::Press || kind == Kind::Move || kind == Kind::Release || kind == Kind::Tap; }
    bool betweenFrames() const { return !isPointer() && kind != Kind::Wait; }
};

const char* scriptActionName(ScriptAction::Kind kind);

class InputScript {
public:
    /** Parses a script; a bad line throws DeveloperError "NAME:LINE: why: 'line'". */
    static InputScript parse(const std::string& text, const std::string& sourceName);
    /** Reads and parses a file; an unreadable file throws DeveloperError naming it. */
    static InputScript load(const std::filesystem::path& file);

    /** Adds an action (keeps frame order, after others of the same frame). */
    void add(ScriptAction action);
    /** Actions in frame order. */
    const std::vector<ScriptAction>& actions() const { return m_actions; }
    bool empty() const { return m_actions.empty(); }

private:
    std::vector<ScriptAction> m_actions;
};

} // namespace plat

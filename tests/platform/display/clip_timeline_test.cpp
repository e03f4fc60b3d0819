// Playhead, labels and frame scripts of timeline clips. Each case is a small
// program run against a clip whose every frame logs its number when its script
// runs, so the log shows exactly which frames were entered and in which order.
#include "platform/core/Error.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace plat;

namespace {

// Sizes frames to match totalFrames, so the two counts agree for any clip built here. The frame
// entries stay default-made; scripts and labels are the only things that tell one frame from
// another in these tests.
std::shared_ptr<Timeline> emptyTimeline(int frames, std::vector<FrameLabel> labels = {})
{
    auto t = std::make_shared<Timeline>();
    t->symbol = "TestClip";
    t->totalFrames = frames;
    t->labels = std::move(labels);
    t->frames.resize(frames);
    return t;
}

// MovieClip::create() takes no timeline argument, so the timeline is handed over through a pending
// entry that must be pushed before create() and popped after it. Left in place, the entry would
// still be pending when the next clip is made.
Ref<MovieClip> makeClip(std::shared_ptr<const Timeline> t)
{
    MovieClip::pushPendingTimeline(std::move(t), nullptr);
    Ref<MovieClip> clip = MovieClip::create();
    MovieClip::popPendingTimeline();
    return clip;
}

// Cuts s at sep and trims spaces from both ends of a piece, so "stop; step 2" gives "stop" and
// "step 2". An empty string gives an empty list, which is how a frame without commands does
// nothing but log.
std::vector<std::string> split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) {
        size_t b = part.find_first_not_of(' '), e = part.find_last_not_of(' ');
        // A blank piece has no first non-space character. It has to be skipped here, because
        // substr with npos as its start throws.
        if (b != std::string::npos)
            out.push_back(part.substr(b, e - b + 1));
    }
    return out;
}

// Accepts plain digits only: an empty string or "-1" is not a number, so run() would pass either
// on as a label.
bool isNumber(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// One command of the little test language: "step N", "play", "stop",
// "gotoAndPlay X", "gotoAndStop X" (X a frame or a label), "nextFrame", "prevFrame".
void run(MovieClip& clip, const std::string& command)
{
    // Reads at most two words. A label with a space in it would be cut short, and arg stays empty
    // for commands such as "play".
    std::istringstream in(command);
    std::string op, arg;
    in >> op >> arg;
    // A step without a count throws from std::stoi, which ends the test instead of quietly running
    // no steps.
    if (op == "step") {
        for (int i = 0, n = std::stoi(arg); i < n; ++i)
            clip.advance();
    } else if (op == "play") {
        clip.play();
    } else if (op == "stop") {
        clip.stop();
    } else if (op == "gotoAndPlay") {
        // The digits test picks the overload: "4" goes to the frame version, "open" to the label
        // version. A label made of digits alone could not be reached from a program.
        isNumber(arg) ? clip.gotoAndPlay(std::stoi(arg)) : clip.gotoAndPlay(arg);
    } else if (op == "gotoAndStop") {
        isNumber(arg) ? clip.gotoAndStop(std::stoi(arg)) : clip.gotoAndStop(arg);
    } else if (op == "nextFrame") {
        clip.nextFrame();
    } else if (op == "prevFrame") {
        clip.prevFrame();
    } else {
        // A non-fatal failure, so it also works when run() is called from within a frame script. A
        // typing mistake in the table then fails its row instead of being ignored.
        ADD_FAILURE() << "unknown test command " << command;
    }
}

// One row of the table: the clip's setup, the program to run, and the state expected once the
// whole program has finished. Nothing is checked between commands, so the order of events has to
// show in log.
struct ScriptCase {
    const char* name;
    int frames;
    std::vector<FrameLabel> labels;
    std::vector<std::pair<int, std::string>> scripts; // frame -> commands (comma-separated), run after logging
    const char* program;                               // commands separated by ';'
    int frame;
    bool playing;
    // Frame numbers in the order their scripts ran, with one space between them and none at the
    // ends, as the comparison is on the exact string.
    const char* log;
};

// Joins the numbers from..to in the format of ScriptCase::log: rangeLog(2, 4) gives "2 3 4". If
// from is above to, the result is empty.
std::string rangeLog(int from, int to)
{
    std::string s;
    for (int f = from; f <= to; ++f)
        s += (s.empty() ? "" : " ") + std::to_string(f);
    return s;
}

// Must stand above kScriptCases: a row stores the c_str() of this string, so the string has to be
// built first and has to live as long as the table.
const std::string kLog2to18 = rangeLog(2, 18);

// A fresh clip sits on frame 1 with that script not yet run, and its first step runs it in place:
// five steps over three frames log "1 2 3 1 2". A goto enters its target at once, so "gotoAndStop
// 4" on a fresh clip logs "4" and frame 1's script is passed over. Going to the frame already
// entered changes the playing state but logs nothing. Inside a script the target waits for the
// script to end, so of two gotos only the last one's target is logged.
const ScriptCase kScriptCases[] = {
    {"FreshClipStaysOnFrame1ForItsFirstStep", 4, {}, {}, "step 1", 1, true, "1"},
    {"PlaysAndLoopsRunningFrame1Again", 3, {}, {}, "step 5", 2, true, "1 2 3 1 2"},
    {"StopsOnItsLastFrame", 4, {}, {{4, "stop"}}, "step 6", 4, false, "1 2 3 4"},
    {"StopInFrame1Script", 3, {}, {{1, "stop"}}, "step 3", 1, false, "1"},
    {"StoppedFreshClipStillRunsFrame1OnFirstStep", 3, {}, {}, "stop; step 2", 1, false, "1"},
    {"OneFrameClipRunsItsScriptOnce", 1, {}, {}, "step 3", 1, true, "1"},
    {"GotoAndStopFromCode", 5, {}, {}, "gotoAndStop 4; step 2", 4, false, "4"},
    {"GotoAndPlayEntersAtOnceThenSteps", 5, {}, {}, "step 1; gotoAndPlay 4; step 1", 5, true, "1 4 5"},
    {"GotoTheEnteredFrameDoesNotRunItsScriptAgain", 5, {}, {}, "step 2; gotoAndStop 2; gotoAndPlay 2", 2, true, "1 2"},
    {"GotoFrame1OfFreshClipEntersIt", 3, {}, {}, "gotoAndPlay 1; step 1", 2, true, "1 2"},
    {"GotoLabel", 5, {{"open", 3}}, {}, "gotoAndStop open", 3, false, "3"},
    {"OutOfRangeFramesAreClamped", 4, {}, {}, "gotoAndStop 99; gotoAndStop 0", 1, false, "4 1"},
    {"GotoFromScriptRunsTargetAfterScript", 6, {}, {{3, "gotoAndStop 5"}}, "step 4", 5, false, "1 2 3 5"},
    {"GotoLabelFromScriptLoopsASegment", 5, {{"loop", 2}}, {{4, "gotoAndPlay loop"}}, "step 7", 3, true,
     "1 2 3 4 2 3 4 2 3"},
    {"LastGotoOfAScriptWins", 6, {}, {{2, "gotoAndStop 4, gotoAndStop 5"}}, "step 2", 5, false, "1 2 5"},
    {"GotoBackToTheRunningFrameDoesNotRerunIt", 6, {}, {{3, "gotoAndStop 5, gotoAndStop 3"}}, "step 3", 3, false,
     "1 2 3"},
    {"ChainedScriptGotos", 6, {}, {{2, "gotoAndPlay 4"}, {4, "gotoAndStop 6"}}, "step 2", 6, false, "1 2 4 6"},
    {"StopThenPlayInOneScript", 3, {}, {{2, "stop, play"}}, "step 3", 3, true, "1 2 3"},
    {"NextAndPrevFrameStopAndDoNotWrap", 3, {}, {}, "nextFrame; nextFrame; nextFrame; prevFrame", 2, false, "2 3 2"},
    {"PrevFrameOnFrame1OnlyStops", 3, {}, {}, "prevFrame; step 2", 1, false, "1"},
    {"PlayAfterStopOnLastFrameLoops", 3, {}, {{3, "stop"}}, "step 4; play; step 1", 1, true, "1 2 3 1"},
    {"PlayedFromFrame2StopsOnLastAfterNMinus2Steps", 18, {}, {{18, "stop"}}, "gotoAndPlay 2; step 16", 18, false,
     kLog2to18.c_str()},
    {"ReplayFromFrame2AfterStoppingOnLast", 5, {}, {{5, "stop"}}, "gotoAndPlay 2; step 3; gotoAndPlay 2; step 1", 3,
     true, "2 3 4 5 2 3"},
};

class ClipScripts : public testing::TestWithParam<ScriptCase> {};

// Gives all frames a script that logs first and then runs the row's commands for that frame,
// drives the clip with the program, and compares the end state.
TEST_P(ClipScripts, EntersTheExpectedFrames)
{
    const ScriptCase& c = GetParam();
    Ref<MovieClip> clip = makeClip(emptyTimeline(c.frames, c.labels));
    std::string log;
    // Scripts are stored in the clip, so they capture a plain pointer. A captured Ref would make
    // the clip hold itself and it would not be freed.
    MovieClip* raw = clip.get();
    for (int f = 1; f <= c.frames; ++f) {
        std::string commands;
        // Frames not listed keep an empty command string. Were a frame listed twice, the later
        // entry would win.
        for (auto& [sf, cmds] : c.scripts)
            if (sf == f)
                commands = cmds;
        // raw, f and commands are copied because f and commands end with the loop pass, while log
        // is shared by all the scripts and is taken by reference.
        clip->addFrameScript(f, [raw, f, commands, &log] {
            log += (log.empty() ? "" : " ") + std::to_string(f);
            for (auto& cmd : split(commands, ','))
                run(*raw, cmd);
        });
    }
    for (auto& cmd : split(c.program, ';'))
        run(*clip, cmd);
    EXPECT_EQ(clip->currentFrame(), c.frame);
    EXPECT_EQ(clip->isPlaying(), c.playing);
    EXPECT_EQ(log, c.log);
}

// The row name becomes part of the test name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Timeline, ClipScripts, testing::ValuesIn(kScriptCases),
                         [](const testing::TestParamInfo<ScriptCase>& i) { return std::string(i.param.name); });

TEST(ClipTiming, FromFrame2ToAStopOnTheLastFrameIsFrameExact)
{
    // The curtain and every pop-up rely on this count: frame 2 + k after k steps.
    const int n = 18;
    Ref<MovieClip> clip = makeClip(emptyTimeline(n));
    MovieClip* raw = clip.get();
    clip->addFrameScript(n, [raw] { raw->stop(); });
    clip->gotoAndPlay(2);
    // With n = 18 the loop makes 16 steps. Step 16 lands on frame 18, whose script stops the clip
    // within that same step, so isPlaying() turns false exactly at k = 16. ASSERT ends the test at
    // the first step that is off.
    for (int k = 1; k <= n - 2; ++k) {
        clip->advance();
        ASSERT_EQ(clip->currentFrame(), 2 + k) << "after step " << k;
        ASSERT_EQ(clip->isPlaying(), k < n - 2);
    }
    // Further steps on a stopped clip must not move it or wrap it to frame 1.
    for (int k = 0; k < 5; ++k)
        clip->advance();
    EXPECT_EQ(clip->currentFrame(), n);
}

// Frames 2 and 3 send the playhead to each other without end, so the goto returns only if the clip
// limits the chain. More than two runs proves that the jumps were followed; 64 is the most the
// test allows.
TEST(ClipTiming, ScriptsThatJumpToEachOtherAreCapped)
{
    Ref<MovieClip> clip = makeClip(emptyTimeline(3));
    MovieClip* raw = clip.get();
    int runs = 0;
    clip->addFrameScript(2, [raw, &runs] { ++runs; raw->gotoAndStop(3); });
    clip->addFrameScript(3, [raw, &runs] { ++runs; raw->gotoAndStop(2); });
    clip->gotoAndPlay(2); // must return
    EXPECT_GT(runs, 2);
    EXPECT_LE(runs, 64);
    EXPECT_FALSE(clip->isPlaying());
    // The clip stays usable afterwards.
    clip->addFrameScript(3, {});
    // Passing through frame 1 first makes the next goto a real change of frame, even if the capped
    // chain had ended on frame 3.
    clip->gotoAndStop(1);
    clip->gotoAndStop(3);
    EXPECT_EQ(clip->currentFrame(), 3);
}

// A goto in a script has two halves: the playhead moves at once, while the target's script waits
// until the caller has returned.
TEST(ClipTiming, InsideAScriptAGotoShowsTheNewFrameAtOnce)
{
    Ref<MovieClip> clip = makeClip(emptyTimeline(6, {{"end", 6}}));
    MovieClip* raw = clip.get();
    int seenFrame = 0;
    std::string seenLabel;
    bool frame6Ran = false;
    clip->addFrameScript(2, [&, raw] {
        raw->gotoAndStop("end");
        // Taken inside the script on purpose. After gotoAndPlay returns, the clip is on frame 6
        // either way, so a later reading would prove nothing.
        seenFrame = raw->currentFrame();
        seenLabel = raw->currentLabel();
        EXPECT_FALSE(frame6Ran) << "the target's script ran inside the calling script";
    });
    clip->addFrameScript(6, [&] { frame6Ran = true; });
    clip->gotoAndPlay(2);
    EXPECT_EQ(seenFrame, 6);
    EXPECT_EQ(seenLabel, "end");
    EXPECT_TRUE(frame6Ran);
}

TEST(ClipTiming, ScriptMayReplaceOrRemoveScriptsAndThrow)
{
    Ref<MovieClip> clip = makeClip(emptyTimeline(3));
    MovieClip* raw = clip.get();
    int first = 0, second = 0;
    clip->addFrameScript(2, [&, raw] {
        ++first;
        // The function being replaced is the one now running, so the clip must keep it alive until
        // it returns.
        raw->addFrameScript(2, [&] { ++second; }); // replaces the running script
    });
    clip->gotoAndStop(2);
    // Leaving frame 2 is needed: a goto to the frame already entered would run no script, and
    // second would stay 0.
    clip->gotoAndStop(1);
    clip->gotoAndStop(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    clip->addFrameScript(3, [] { throw std::runtime_error("broken script"); });
    // The exception travels out through the goto to its caller.
    EXPECT_THROW(clip->gotoAndStop(3), std::runtime_error);
    // A goto after a throwing script is an ordinary goto again, not a deferred one.
    int ran = 0;
    clip->addFrameScript(1, [&] { ++ran; });
    // If the clip still took itself to be inside a script, this goto would put off frame 1's
    // script and ran would stay 0.
    clip->gotoAndStop(1);
    EXPECT_EQ(ran, 1);
}

TEST(ClipTiming, ScriptMayDropTheLastReferenceToItsClip)
{
    auto stage = Stage::create();
    WeakRef<MovieClip> weak;
    {
        // The local Ref ends with this block, so from then on the stage holds the clip alone and
        // weak can tell when it dies.
        Ref<MovieClip> clip = makeClip(emptyTimeline(3));
        weak = WeakRef<MovieClip>(clip);
        MovieClip* raw = clip.get();
        clip->addFrameScript(2, [raw] {
            raw->removeFromParent(); // the stage held the only reference
            raw->stop();             // still alive: the clip keeps itself while its script runs
        });
        stage->addChild(clip);
    }
    stage->advanceTimelines(); // frame 1
    stage->advanceTimelines(); // frame 2 removes it
    EXPECT_FALSE(weak.alive());
    // One more round shows that the stage can go on after losing a clip in the middle of an
    // advance.
    stage->advanceTimelines();
}

TEST(ClipLabels, QueriesFollowThePlayhead)
{
    Ref<MovieClip> clip = makeClip(emptyTimeline(10, {{"open", 2}, {"shut", 5}, {"close", 8}}));
    struct Row {
        int frame;
        const char* current;
        const char* onFrame;
    } rows[] = {{1, "", ""}, {2, "open", "open"}, {4, "open", ""}, {5, "shut", "shut"}, {9, "close", ""}};
    for (auto& r : rows) {
        clip->gotoAndStop(r.frame);
        EXPECT_EQ(clip->currentLabel(), r.current) << "frame " << r.frame;
        EXPECT_EQ(clip->currentFrameLabel(), r.onFrame) << "frame " << r.frame;
    }
    // ASSERT, because index 1 is read next and must exist.
    ASSERT_EQ(clip->currentLabels().size(), 3u);
    EXPECT_EQ(clip->currentLabels()[1].name, "shut");
    EXPECT_EQ(clip->currentLabels()[1].frame, 5);
    EXPECT_EQ(clip->frameOfLabel("close"), 8);
    // Frames count from 1, so 0 is free to mean that the label was not found.
    EXPECT_EQ(clip->frameOfLabel("nope"), 0);
    EXPECT_EQ(clip->totalFrames(), 10);
}

TEST(ClipLabels, UnknownLabelNamesTheClipAndTheLabel)
{
    Ref<MovieClip> clip = makeClip(emptyTimeline(3, {{"open", 2}}));
    clip->setName("curtain");
    try {
        clip->gotoAndPlay("opne");
        FAIL() << "no error";
    } catch (const DeveloperError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("curtain"), std::string::npos) << what;
        // The symbol name set by emptyTimeline(), which points to the clip's type where "curtain"
        // points to the one instance.
        EXPECT_NE(what.find("TestClip"), std::string::npos) << what;
        EXPECT_NE(what.find("opne"), std::string::npos) << what;
    }
    // The label is looked up before anything moves: a failed goto leaves the playhead where it
    // was.
    EXPECT_EQ(clip->currentFrame(), 1);
}

TEST(ClipLabels, CodeMadeClipHasOneEmptyFrame)
{
    Ref<MovieClip> clip = MovieClip::create();
    EXPECT_EQ(clip->totalFrames(), 1);
    EXPECT_TRUE(clip->currentLabels().empty());
    EXPECT_EQ(clip->timeline(), nullptr);
    // The clip has one frame, so a script for frame 2 is refused with an error instead of being
    // stored where it could not run.
    EXPECT_THROW(clip->addFrameScript(2, [] {}), DeveloperError);
    int ran = 0;
    clip->addFrameScript(1, [&] { ++ran; });
    clip->advance();
    // With a single frame there is nowhere to go, so the second step does not enter frame 1 again
    // and ran stays 1.
    clip->advance();
    EXPECT_EQ(ran, 1);
}

} // namespace

// Parsing of scripted input: a table of good lines and one of bad lines.
#include "platform/core/Error.h"
#include "platform/host/InputScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace plat;
using K = ScriptAction::Kind;

// Each line is parsed on its own and every field compared, so a case also shows what stays at its
// default: a path leaves x and y at 0, and coordinates leave the path empty.
TEST(InputScript, GoodLines)
{
    struct Case {
        const char* line;
        int64_t frame;
        K kind;
        std::string path;
        double x, y;
        int64_t wallMs;
        bool relative;
    };
    // Among these are tabs and extra spaces, a trailing carriage return, a negative and an
    // exponent number, and a name starting with an underscore. A sign before a wall time makes it
    // a move relative to the clock; without one it is an absolute time.
    const Case cases[] = {
        {"12 tap 320 480", 12, K::Tap, "", 320, 480, 0, false},
        {"3 press root.panel.btn", 3, K::Press, "root.panel.btn", 0, 0, 0, false},
        {"  7\t move  -5.5  1e2  ", 7, K::Move, "", -5.5, 100, 0, false},
        {"8 release 0 0\r", 8, K::Release, "", 0, 0, 0, false},
        {"9 tap _dialog", 9, K::Tap, "_dialog", 0, 0, 0, false},
        {"40 deactivate", 40, K::Deactivate, "", 0, 0, 0, false},
        {"41 activate", 41, K::Activate, "", 0, 0, 0, false},
        {"42 exiting", 42, K::Exiting, "", 0, 0, 0, false},
        {"43 wall +900000", 43, K::Wall, "", 0, 0, 900000, true},
        {"44 wall -1000", 44, K::Wall, "", 0, 0, -1000, true},
        {"45 wall 1700000000000", 45, K::Wall, "", 0, 0, 1'700'000'000'000, false},
        {"46 wall 253402300799999", 46, K::Wall, "", 0, 0, 253'402'300'799'999, false},
        {"47 wait root.GameScene.map_btn", 47, K::Wait, "root.GameScene.map_btn", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        InputScript s = InputScript::parse(std::string("# a comment\n\n") + c.line + "\n", "moves.txt");
        ASSERT_EQ(s.actions().size(), 1u) << c.line;
        const ScriptAction& a = s.actions()[0];
        EXPECT_EQ(a.frame, c.frame) << c.line;
        EXPECT_EQ(a.kind, c.kind) << c.line;
        EXPECT_EQ(a.path, c.path) << c.line;
        EXPECT_DOUBLE_EQ(a.x, c.x) << c.line;
        EXPECT_DOUBLE_EQ(a.y, c.y) << c.line;
        EXPECT_EQ(a.wallMs, c.wallMs) << c.line;
        EXPECT_EQ(a.wallRelative, c.relative) << c.line;
        EXPECT_EQ(a.origin, "moves.txt:3") << c.line;
    }
}

TEST(InputScript, BadLinesNameTheFileAndLine)
{
    struct Case { const char* line; const char* why; };
    // "+3" is not taken as a number at all, while "-3" is read and then refused as below 1. "nan"
    // is refused although the C library's strtod would take it. The wall times ending in 800000
    // are one past the largest accepted value, and the one with twenty digits does not fit in 64
    // bits, so it counts as no whole number.
    const Case cases[] = {
        {"tap 1 2", "frame number"},
        {"1.5 tap 1 2", "frame number"},
        {"+3 tap 1 2", "frame number"},
        {"0 tap 1 2", "frames count from 1"},
        {"-3 tap 1 2", "frames count from 1"},
        {"5", "action is missing"},
        {"5 poke 1 2", "unknown action 'poke'"},
        {"5 tap", "takes X Y or a path"},
        {"5 tap 1 2 3", "takes X Y or a path"},
        {"5 tap 1", "needs two coordinates or a path"},
        {"5 press x y", "coordinates must be numbers"},
        {"5 move nan 3", "coordinates must be numbers"},
        {"5 tap a..b", "not an instance path"},
        {"5 tap .a", "not an instance path"},
        {"5 activate now", "takes no argument"},
        {"5 wall", "wall takes one time"},
        {"5 wall 12.5", "whole milliseconds"},
        {"5 wall 253402300800000", "out of range"},
        {"5 wall +253402300800000", "out of range"},
        {"5 wall -253402300800000", "out of range"},
        {"5 wall 99999999999999999999", "whole milliseconds"},
        {"5 wait", "wait takes an instance path"},
        {"5 wait a b c", "wait takes an instance path"},
        {"5 wait a..b", "not an instance path"},
        {"5 wait root.btn 0", "at least 1"},
        {"5 wait root.btn ten", "at least 1"},
    };
    for (const Case& c : cases) {
        std::string text = std::string("1 tap 1 1\n# two\n") + c.line + "\n4 tap 2 2\n";
        try {
            InputScript::parse(text, "moves.txt");
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const DeveloperError& e) {
            std::string what = e.what();
            // A match at position 0 means the message begins with the file and line. It must also
            // give the reason and quote the whole bad line.
            EXPECT_EQ(what.rfind("moves.txt:3: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.why), std::string::npos) << what;
            EXPECT_NE(what.find(std::string("'") + c.line + "'"), std::string::npos) << what;
        }
    }
}

// The number after the path is the limit in frames, and without it the default applies. A wait is
// neither a pointer action nor one that happens between frames.
TEST(InputScript, WaitTakesItsFrameLimit)
{
    InputScript s = InputScript::parse("5 wait root.btn\n6 wait root.btn 12\n", "w.txt");
    ASSERT_EQ(s.actions().size(), 2u);
    EXPECT_EQ(s.actions()[0].waitLimit, ScriptAction::kDefaultWaitLimit);
    EXPECT_EQ(s.actions()[1].waitLimit, 12);
    EXPECT_FALSE(s.actions()[0].isPointer());
    EXPECT_FALSE(s.actions()[0].betweenFrames());
}

// Actions are ordered by frame, and those of one frame keep their order in the file: both entries
// for frame 5 stay tap first, press second, though the lines for frames 2 and 1 move ahead of
// them.
TEST(InputScript, ActionsKeepFrameOrderThenFileOrder)
{
    InputScript s = InputScript::parse("5 tap 1 1\n2 tap 2 2\n5 press 3 3\n1 deactivate\n", "s");
    std::vector<std::pair<int64_t, K>> got;
    for (auto& a : s.actions()) got.emplace_back(a.frame, a.kind);
    const std::vector<std::pair<int64_t, K>> expected = {{1, K::Deactivate}, {2, K::Tap}, {5, K::Tap}, {5, K::Press}};
    EXPECT_EQ(got, expected);
}

TEST(InputScript, LoadedFromAFile)
{
    // The process id in the name keeps test runs going on at the same time from sharing a file.
    auto file = std::filesystem::temp_directory_path() / ("well-input-" + std::to_string(getpid()) + ".txt");
    std::ofstream(file) << "2 tap 5 6\r\n\r\n3 deactivate\r\n";
    InputScript s = InputScript::load(file);
    ASSERT_EQ(s.actions().size(), 2u);
    EXPECT_EQ(s.actions()[1].kind, K::Deactivate);
    EXPECT_EQ(s.actions()[1].origin, file.string() + ":3");
    std::filesystem::remove(file);
}

// A file that cannot be opened must raise an error with its path in it, not give an empty script.
TEST(InputScript, UnreadableFileIsNamed)
{
    try {
        InputScript::load("/nonexistent/input.txt");
        FAIL();
    } catch (const DeveloperError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/input.txt"), std::string::npos);
    }
}

/*
 * Turns script text into a list of timed actions sorted by frame, and throws on the first bad
 * line. Loading reads a whole file into memory and passes its text to the parser, which splits
 * each line into words, checks the frame number, then the action, then the arguments that kind of
 * action takes. Each finished action goes through add, which keeps the order, so the input may
 * name frames in any order. The helpers report failure by returning false, and the parser turns
 * that into a message with the source name, line number and line text.
 */
#include "platform/host/InputScript.h"

#include "platform/core/Error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace plat {

// These names serve both error messages and parsing, since findKind compares against them, so
// changing one changes the script language.
const char* scriptActionName(ScriptAction::Kind kind)
{
    using K = ScriptAction::Kind;
    switch (kind) {
    case K::Press: return "press";
    case K::Move: return "move";
    case K::Release: return "release";
    case K::Tap: return "tap";
    case K::Deactivate: return "deactivate";
    case K::Activate: return "activate";
    case K::Exiting: return "exiting";
    case K::Wall: return "wall";
    case K::Wait: return "wait";
    }
    // Reached only by a value outside the enum, as every enumerator returns above.
    return "?";
}

namespace {

std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Reads a whole word as an integer. from_chars takes a minus but no plus, so a leading plus is
// skipped first: "+900000" gives 900000. "12x" fails because parsing stops before the end, and a
// value too big for int64 fails through ec.
bool parseInt(const std::string& s, int64_t& out)
{
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+')
        ++b;
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && b != e;
}

// from_chars also accepts words such as "inf" and "nan", so the isfinite test is what keeps them
// out of coordinates.
bool parseNumber(const std::string& s, double& out)
{
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

bool findKind(const std::string& w, ScriptAction::Kind& kind)
{
    using K = ScriptAction::Kind;
    // A new kind must be added to this list as well as to scriptActionName, or scripts cannot use
    // it.
    for (K k : {K::Press, K::Move, K::Release, K::Tap, K::Deactivate, K::Activate, K::Exiting, K::Wall, K::Wait})
        if (w == scriptActionName(k)) {
            kind = k;
            return true;
        }
    return false;
}

// Checks only the form: no empty path and no empty part between dots, so "root..btn" fails.
// Whether such an object exists is not known at parse time.
bool validPath(const std::string& p)
{
    if (p.empty() || p.front() == '.' || p.back() == '.' || p.find("..") != std::string::npos)
        return false;
    return true;
}

} // namespace

InputScript InputScript::parse(const std::string& text, const std::string& sourceName)
{
    InputScript script;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines and remarks are skipped, so the origin matches the line in
        // the file.
        ++lineNo;
        // Splitting into words would drop the carriage return anyway; removing it here keeps it
        // out of the line quoted in errors.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> w = words(line);
        if (w.empty() || w[0][0] == '#')
            continue;
        std::string origin = sourceName + ":" + std::to_string(lineNo);
        // Always throws, so the code after each check relies on the check having held, such as
        // reading w[1] once the size is known.
        auto fail = [&](const std::string& why) { throw DeveloperError(origin + ": " + why + ": '" + line + "'"); };

        ScriptAction a;
        a.origin = origin;
        // parseInt accepts a plus sign, so "+5" has to be refused separately as a frame number.
        if (!parseInt(w[0], a.frame) || w[0][0] == '+')
            fail("the frame number is not a whole number");
        if (a.frame < 1)
            fail("frames count from 1");
        if (w.size() < 2)
            fail("an action is missing");
        if (!findKind(w[1], a.kind))
            fail("unknown action '" + w[1] + "' (press, move, release, tap, deactivate, activate, exiting, wall, wait)");
        size_t args = w.size() - 2;
        if (a.isPointer()) {
            if (args == 1) {
                a.path = w[2];
                // A lone number, as in "12 tap 320", would pass as a path; it is treated as a
                // missing second coordinate instead.
                double ignored;
                if (parseNumber(a.path, ignored))
                    fail(std::string(scriptActionName(a.kind)) + " needs two coordinates or a path");
                if (!validPath(a.path))
                    fail("'" + a.path + "' is not an instance path");
            } else if (args == 2) {
                if (!parseNumber(w[2], a.x) || !parseNumber(w[3], a.y))
                    fail("coordinates must be numbers");
            } else {
                fail(std::string(scriptActionName(a.kind)) + " takes X Y or a path");
            }
        } else if (a.kind == ScriptAction::Kind::Wait) {
            if (args < 1 || args > 2)
                fail("wait takes an instance path and, optionally, the most frames to wait");
            a.path = w[2];
            if (!validPath(a.path))
                fail("'" + a.path + "' is not an instance path");
            if (args == 2 && (!parseInt(w[3], a.waitLimit) || w[3][0] == '+' || a.waitLimit < 1))
                fail("the most frames to wait must be a whole number of at least 1");
        } else if (a.kind == ScriptAction::Kind::Wall) {
            if (args != 1)
                fail("wall takes one time in milliseconds");
            // The sign alone decides the meaning: "+5000" and "-5000" move the clock, while "5000"
            // sets it.
            a.wallRelative = w[2][0] == '+' || w[2][0] == '-';
            if (!parseInt(w[2], a.wallMs))
                fail("wall time must be whole milliseconds");
            // An absolute time needs no lower check, because a leading minus has already made the
            // value relative.
            if ((a.wallRelative && (a.wallMs < -kMaxWallClockMs || a.wallMs > kMaxWallClockMs)) ||
                (!a.wallRelative && a.wallMs > kMaxWallClockMs))
                fail("wall time out of range (at most " + std::to_string(kMaxWallClockMs) + " ms)");
        } else if (args != 0) {
            fail(std::string(scriptActionName(a.kind)) + " takes no argument");
        }
        script.add(std::move(a));
    }
    return script;
}

InputScript InputScript::load(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw DeveloperError("input script " + file.string() + ": cannot be read");
    std::ostringstream text;
    // For an empty file this sets the fail state on text, but str() still gives an empty string
    // and the result is an empty script.
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

void InputScript::add(ScriptAction action)
{
    // upper_bound finds the first later frame: adding frame 5 to 3, 5, 5, 8 inserts before the 8,
    // after its equals.
    auto at = std::upper_bound(m_actions.begin(), m_actions.end(), action.frame,
                               [](int64_t f, const ScriptAction& a) { return f < a.frame; });
    m_actions.insert(at, std::move(action));
}

} // namespace plat

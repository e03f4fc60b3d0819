// Shape drawing commands: parsed from the art's "draw" lists, replayed onto Graphics.
#include "platform/display/Graphics.h"
#include "platform/symbols/ArtParser.h"
#include "platform/symbols/ShapeDrawing.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace plat {

namespace {

using Op = ShapeCommand::Op;

// The count is checked before any element is read, so callers can index up to minCount without
// checks of their own. Each number must also lie within the coordinate limit.
std::vector<double> numbers(const ArtNode& n, size_t minCount, size_t maxCount, const char* what)
{
    if (!n.isArray() || n.size() < minCount || n.size() > maxCount) {
        std::string count = minCount == maxCount ? std::to_string(minCount)
                                                 : std::to_string(minCount) + " to " + std::to_string(maxCount);
        n.fail(std::string("expected ") + what + ": an array of " + count + " numbers, got " + describeJson(n.json()));
    }
    std::vector<double> v;
    for (size_t i = 0; i < n.size(); ++i)
        v.push_back(n.element(i).bounded(kArtCoordinateLimit));
    return v;
}

// Slots that v does not fill stay 0. What each slot means depends on op, and drawShape must read
// them in the order used here.
ShapeCommand make(Op op, const std::vector<double>& v, uint32_t color = 0)
{
    ShapeCommand c{op};
    for (size_t i = 0; i < v.size() && i < 6; ++i)
        c.v[i] = v[i];
    c.color = color;
    return c;
}

// The shared number check lets negative values through because positions may be negative, so sizes
// are tested separately.
void nonNegativeSize(const ArtNode& n, double w, double h)
{
    if (w < 0 || h < 0)
        n.fail("width and height must not be negative");
}

// "M x y L x y Q cx cy x y Z": move, line, quadratic curve, close.
void parsePath(const ArtNode& n, std::vector<ShapeCommand>& out)
{
    // Tokens are split at whitespace only: "M 0 0" is read as a command and two numbers, whereas
    // "M0,0" is a single unknown command.
    std::istringstream in(n.string());
    std::string tok;
    bool started = false;
    int index = 0;
    auto num = [&](const char* op) {
        std::string t;
        if (!(in >> t))
            n.fail(std::string("path: '") + op + "' needs more numbers");
        double v = 0;
        try {
            size_t used = 0;
            v = std::stod(t, &used);
            // stod stops at the first character it cannot use, so "12px" would pass as 12.
            // Comparing the used length refuses it, and the throw leads to the same message as
            // text with no number at all.
            if (used != t.size())
                throw std::invalid_argument(t);
        } catch (const std::invalid_argument&) {
            n.fail("path: \"" + t + "\" is not a number (after '" + op + "')");
        } catch (const std::out_of_range&) {
            v = HUGE_VAL; // refused just below, with the range
        }
        // Written as a negated range test so that NaN, which stod accepts as "nan", fails as well.
        if (!(v >= -kArtCoordinateLimit && v <= kArtCoordinateLimit))
            n.fail("path: " + t + " (after '" + op + "') must be -100000..100000");
        return v;
    };
    while (in >> tok) {
        ++index;
        if (tok == "M") {
            // Each declarator is finished before the next one begins, so the tokens are taken as
            // x, then y. The curve below relies on the same order.
            double x = num("M"), y = num("M");
            out.push_back(make(Op::MoveTo, {x, y}));
            started = true;
        } else if (tok == "L" || tok == "Q" || tok == "Z") {
            // A line, curve or close needs a current point, which only an earlier M provides.
            if (!started)
                n.fail("path: must start with 'M'");
            if (tok == "L") {
                double x = num("L"), y = num("L");
                out.push_back(make(Op::LineTo, {x, y}));
            } else if (tok == "Q") {
                double cx = num("Q"), cy = num("Q"), x = num("Q"), y = num("Q");
                out.push_back(make(Op::CurveTo, {cx, cy, x, y}));
            } else {
                // Carries no coordinates; drawShape knows the point to return to.
                out.push_back(make(Op::Close, {}));
            }
        } else {
            n.fail("path: unknown command \"" + tok + "\" at token " + std::to_string(index) + " (M, L, Q or Z)");
        }
    }
    // Reached without an M only when the string holds no tokens, since every other first token has
    // already failed.
    if (!started)
        n.fail("path: empty");
}

} // namespace

// The first known key found decides the command, and allowOnly then refuses the rest, so "fill"
// and "rect" need separate entries. One entry can yield several commands, and list order is kept
// because fills and strokes apply to what follows.
std::vector<ShapeCommand> parseShapeCommands(const ArtNode& list)
{
    if (!list.isArray())
        list.fail("expected an array of drawing commands, got " + describeJson(list.json()));
    std::vector<ShapeCommand> out;
    for (size_t i = 0; i < list.size(); ++i) {
        ArtNode c = list.element(i);
        c.requireObject();
        if (c.has("fill")) {
            c.allowOnly({"fill", "alpha"});
            double a = c.number("alpha", 1);
            if (a < 0 || a > 1)
                c.failAt("alpha", "must be 0..1");
            out.push_back(make(Op::Fill, {a}, c.member("fill").color()));
        } else if (c.has("endFill")) {
            c.allowOnly({"endFill"});
            out.push_back(make(Op::EndFill, {}));
        } else if (c.has("stroke")) {
            c.allowOnly({"stroke", "width", "alpha"});
            ArtNode s = c.member("stroke");
            if (s.json().is_null()) {
                // No line is stored as width 0, a value the check below keeps any coloured stroke
                // from having.
                out.push_back(make(Op::Stroke, {0, 1}));
                continue;
            }
            double w = c.bounded("width", 1, kArtCoordinateLimit), a = c.number("alpha", 1);
            if (w <= 0)
                c.failAt("width", "must be above 0 (use \"stroke\": null for no line)");
            if (a < 0 || a > 1)
                c.failAt("alpha", "must be 0..1");
            out.push_back(make(Op::Stroke, {w, a}, s.color()));
        } else if (c.has("rect")) {
            c.allowOnly({"rect"});
            auto v = numbers(c.member("rect"), 4, 4, "x, y, width, height");
            nonNegativeSize(c.member("rect"), v[2], v[3]);
            out.push_back(make(Op::Rect, v));
        } else if (c.has("roundRect")) {
            c.allowOnly({"roundRect"});
            auto v = numbers(c.member("roundRect"), 5, 6, "x, y, width, height, corner width[, corner height]");
            nonNegativeSize(c.member("roundRect"), v[2], v[3]);
            // With five numbers the corner height equals the corner width, so the command always
            // has all six slots set.
            if (v.size() == 5)
                v.push_back(v[4]);
            out.push_back(make(Op::RoundRect, v));
        } else if (c.has("circle")) {
            c.allowOnly({"circle"});
            auto v = numbers(c.member("circle"), 3, 3, "x, y, radius");
            if (v[2] < 0)
                c.failAt("circle", "radius must not be negative");
            out.push_back(make(Op::Circle, v));
        } else if (c.has("ellipse")) {
            c.allowOnly({"ellipse"});
            auto v = numbers(c.member("ellipse"), 4, 4, "x, y, width, height");
            nonNegativeSize(c.member("ellipse"), v[2], v[3]);
            out.push_back(make(Op::Ellipse, v));
        } else if (c.has("polygon")) {
            c.allowOnly({"polygon"});
            ArtNode p = c.member("polygon");
            // Between 3 and 1000 points, as each takes two numbers.
            auto v = numbers(p, 6, 2000, "x1, y1, x2, y2, ... (at least 3 points)");
            if (v.size() % 2)
                p.fail("needs an even count of numbers (x, y pairs)");
            // A polygon has no command of its own. [0, 0, 10, 0, 5, 8] becomes a move to 0,0,
            // lines to 10,0 and 5,8, and a close.
            out.push_back(make(Op::MoveTo, {v[0], v[1]}));
            for (size_t k = 2; k < v.size(); k += 2)
                out.push_back(make(Op::LineTo, {v[k], v[k + 1]}));
            out.push_back(make(Op::Close, {}));
        } else if (c.has("path")) {
            c.allowOnly({"path"});
            parsePath(c.member("path"), out);
        } else {
            std::string first = c.json().empty() ? std::string("(empty)") : c.json().begin().key();
            c.fail("unknown drawing command \"" + first +
                   "\" (fill, endFill, stroke, rect, roundRect, circle, ellipse, polygon, path)");
        }
    }
    return out;
}

// Does no checking of its own: ranges and counts were settled during parsing. The commands run in
// list order on whatever state g already has.
void drawShape(const std::vector<ShapeCommand>& commands, Graphics& g)
{
    Point start;
    for (auto& c : commands) {
        switch (c.op) {
        case Op::Fill: g.beginFill(c.color, c.v[0]); break;
        case Op::EndFill: g.endFill(); break;
        case Op::Stroke: g.lineStyle(c.v[0], c.color, c.v[1]); break;
        case Op::Rect: g.drawRect(c.v[0], c.v[1], c.v[2], c.v[3]); break;
        case Op::RoundRect: g.drawRoundRect(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]); break;
        case Op::Circle: g.drawCircle(c.v[0], c.v[1], c.v[2]); break;
        case Op::Ellipse: g.drawEllipse(c.v[0], c.v[1], c.v[2], c.v[3]); break;
        case Op::MoveTo:
            // Remembered for Close. Each move replaces it, so in a path with two outlines each one
            // closes to its own first point.
            start = {c.v[0], c.v[1]};
            g.moveTo(c.v[0], c.v[1]);
            break;
        case Op::LineTo: g.lineTo(c.v[0], c.v[1]); break;
        case Op::CurveTo: g.curveTo(c.v[0], c.v[1], c.v[2], c.v[3]); break;
        // Closing is drawn as an ordinary line: after a move to 5,5 and a line to 10,5 it runs
        // from 10,5 back to 5,5.
        case Op::Close: g.lineTo(start.x, start.y); break;
        }
    }
}

} // namespace plat

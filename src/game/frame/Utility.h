#pragma once
// Static helpers shared by the whole game: the reader of master tables and
// scripts, trimming, the inclusive random integer, full-width digits, the
// hours-minutes-seconds split, stage coordinates, a scaled bitmap copy, the
// browser and the review page (MyUtil); shuffled and deep copies and
// distances (Utility).
#include "platform/core/Geometry.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class BitmapData;
class DisplayObject;
} // namespace plat

/** One row of a read table: cells from slot 1; slot 0 holds nothing. */
using TextRow = std::vector<std::string>;
/** A read table: rows from slot 1; slot 0 holds nothing. An empty table has no slots at all. */
using TextTable = std::vector<TextRow>;

class MyUtil {
public:
    /**
     * Turns the plain text of a text field (line breaks as carriage returns)
     * into rows of cells. The first exactly empty line ends the table, the
     * first empty cell ends its row; nothing is quoted and cells stay texts.
     */
    static TextTable textFieldToArrayArray(std::string_view text, std::string_view separator);

    /** Without leading and trailing runs of spaces, line feeds and carriage returns (tabs stay). */
    static std::string trim(std::string_view text);
    static std::string_view trimView(std::string_view text);

    /** Uniform random int in [low, high], both included (callers pass low <= high). */
    static int xGetRandom(int low, int high);

    /**
     * A count of frames per character as a whole number, at least 1: below 1,
     * not finite or a million and more (a speed too small to mean anything)
     * reads as 1, so that no cast to int goes out of range.
     */
    static int framesPerChar(double frames)
    {
        return std::isfinite(frames) && frames >= 1 && frames < 1e6 ? static_cast<int>(frames) : 1;
    }

    /** ASCII digits turned into full-width digits; everything else unchanged. */
    static std::string Han2Zen(std::string_view text);

    /**
     * A new transparent copy of source scaled by scale, without smoothing; the
     * size is width and height times scale with the fractions cut (at least 1).
     * Defined in UtilityBitmap.cpp.
     */
    static plat::Ref<plat::BitmapData> createReSizeBitmapData(const plat::BitmapData& source, double scale);

    /** Hours, minutes and seconds as texts of at least two digits; 0 or less gives "00" three times. */
    static std::array<std::string, 3> secToArray(long long seconds);
    /** The stage position of the object's origin. */
    static plat::Point getGlobalPoint(const plat::DisplayObject& o);
    /** Opens the address in the system browser; any failure is ignored. */
    static void webOpen(const std::string& url);
    /** Opens the review page on the app-portal host; nothing when no host is set. */
    static void _review();
    /** The review page's address for a portal host and app id (empty without a host). */
    static std::string reviewUrl(const std::string& domain, int appID);
};

class Utility {
public:
    /** A new array of the same elements in uniformly random order; the argument is not changed. */
    template <class T> static std::vector<T> shuffle(const std::vector<T>& a)
    {
        std::vector<T> rest = a;
        std::vector<T> out;
        out.reserve(a.size());
        while (!rest.empty()) {
            size_t i = static_cast<size_t>(std::floor(plat::random().nextDouble() * static_cast<double>(rest.size())));
            out.push_back(std::move(rest[i]));
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return out;
    }
    /** A deep copy: the game's arrays hold values (ints, doubles, texts, arrays of them), so a copy shares nothing. */
    template <class T> static T clone(const T& a) { return a; }
    /** Euclidean distance. */
    static double _absXY(plat::Point a, plat::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
    /** Absolute difference. */
    static double _abs2pt(double a, double b) { return std::fabs(a - b); }
};

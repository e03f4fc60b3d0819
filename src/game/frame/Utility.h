#pragma once
// Static helpers shared by the whole game: the reader of master tables and
// scripts, trimming, the inclusive random integer and full-width digits.
#include "platform/core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace plat {
class BitmapData;
}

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

    /** ASCII digits turned into full-width digits; everything else unchanged. */
    static std::string Han2Zen(std::string_view text);

    /**
     * A new transparent copy of source scaled by scale, without smoothing; the
     * size is width and height times scale with the fractions cut (at least 1).
     * Defined in UtilityBitmap.cpp.
     */
    static plat::Ref<plat::BitmapData> createReSizeBitmapData(const plat::BitmapData& source, double scale);
};

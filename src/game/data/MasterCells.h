#pragma once
// Typed reading of one cell of a read table row. A missing cell reads as 0 or
// the empty text, so a short row never reads out of range; the content checks
// report short rows to the developer.
#include "game/frame/Utility.h"

#include <string>
#include <string_view>
#include <vector>

class MasterCells {
public:
    /** Whether the text is a number as the game's runtime reads one (surrounding white space allowed, empty reads 0). */
    static bool parseNumber(std::string_view text, double& out);
    /** The text as a 32-bit int; a text that is not a number reads 0; fractions are cut. */
    static int toInt(std::string_view text);
    /** The text as a real; a text that is not a number reads 0. */
    static double toReal(std::string_view text);

    static int cellInt(const TextRow& row, size_t col);
    static double cellReal(const TextRow& row, size_t col);
    static std::string cellText(const TextRow& row, size_t col);
    /** Cells from fromCol to the end of the row, as ints. */
    static std::vector<int> cellInts(const TextRow& row, size_t fromCol);
    /** Cells the row holds (its slots minus slot 0). */
    static size_t cellCount(const TextRow& row) { return row.empty() ? 0 : row.size() - 1; }
    /** Lines the table holds (its slots minus slot 0). */
    static int lineCount(const TextTable& table) { return table.empty() ? 0 : static_cast<int>(table.size()) - 1; }
};

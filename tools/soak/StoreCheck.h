#pragma once
// Checks a saved game on disk the way a maintainer would after a crash: the
// SQLite file is sound and every game value lies in its range. Used by the
// played-through game and the monkey after each delivery and restart.
#include <string>
#include <vector>

/** Problems found in <storeDir>/omu.db; empty when the save is sound (or not written yet). */
std::vector<std::string> checkSavedGame(const std::string& storeDir);

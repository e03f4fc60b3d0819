/*
 * Checks the saved game in a store folder and returns a list of complaints, empty when nothing was
 * found. The files are copied to a scratch folder, SQLite examines the copy, and only a copy that
 * passes is opened through the game's own store class, so that values are read as the game reads
 * them. Those values are then held against two tables of bounds, one for single numbers and one
 * for arrays.
 */
#include "StoreCheck.h"

#include "platform/store/PersistentStore.h"

#include <sqlite3.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Returns an empty string for a sound file, otherwise the reasons joined by "; ". SQLite answers a
// sound file with the single row "ok", which is therefore left out of the result.
std::string integrity(const fs::path& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle, which holds the message and must be closed; the
        // text is copied out first because closing frees it.
        std::string why = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return why;
    }
    std::string result;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            std::string line = t ? reinterpret_cast<const char*>(t) : "";
            if (line != "ok")
                result += line + "; ";
        }
    } else {
        result = sqlite3_errmsg(db);
    }
    // The statement goes before its connection: sqlite3_close refuses while one is still open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return result;
}

// Both bounds are inclusive.
struct Range {
    const char* key;
    long long lo, hi;
};

} // namespace

std::vector<std::string> checkSavedGame(const std::string& storeDir)
{
    std::vector<std::string> out;
    fs::path file = fs::path(storeDir) / "omu.db";
    if (!fs::exists(file))
        return out;
    // Read through a copy of the file and its log: the check never moves a damaged
    // file aside or writes, and the game's connection, which holds the file locked,
    // may keep the newest record in the log.
    fs::path copyDir = fs::path(storeDir) / ".check";
    std::error_code ec;
    fs::remove_all(copyDir, ec);
    fs::create_directories(copyDir, ec);
    for (const char* part : {"omu.db", "omu.db-wal"}) {
        if (!fs::exists(fs::path(storeDir) / part))
            continue;
        fs::copy_file(fs::path(storeDir) / part, copyDir / part, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            // The message is taken before the clean-up below, which reuses ec.
            out.push_back(std::string("cannot copy ") + part + ": " + ec.message());
            fs::remove_all(copyDir, ec);
            return out;
        }
    }
    if (std::string bad = integrity(copyDir / "omu.db"); !bad.empty()) {
        out.push_back("omu.db is not a sound SQLite file: " + bad);
        fs::remove_all(copyDir, ec);
        return out;
    }
    {
        // The inner block ends the store's life before its folder is removed.
        auto so = plat::StoreDirectory(copyDir.string()).open("omu");
        const Range scalars[] = {
            {"orderNo", 0, 33}, {"clear_cnt", 0, 1'000'000}, {"firstTalkFlg", 0, 1},
            {"mementoStoryPlayedFlg", 0, 14}, {"memento_cleared_pop_flg", 0, 2}, {"op", 0, 1},
            {"review", 0, 1}, {"rev_yudoFlg", 0, 1}, {"install", 0, 1},
        };
        for (const Range& r : scalars) {
            auto v = so->get(r.key);
            if (!v)
                continue;
            // The -1 lies below every lo in both tables, so getting it back counts as out of
            // range.
            long long i = v->asInt(-1);
            if (i < r.lo || i > r.hi)
                out.push_back(std::string(r.key) + " = " + std::to_string(i) + " outside " + std::to_string(r.lo) +
                              ".." + std::to_string(r.hi));
        }
        const Range arrays[] = {
            {"historyLogArray", 0, 33}, {"kaikiLogArray", 0, 3}, {"sozai_stocks", 0, 999},
            {"haveItemLogs", 0, 9999}, {"notifyAreaChangedArray", 0, 3}, {"orderClearList", 0, 3},
            {"mainStoryClearList", 0, 3}, {"areaKaihouArray", 0, 3}, {"newItemViewLogs", 0, 3},
        };
        for (const Range& r : arrays) {
            auto v = so->get(r.key);
            if (!v)
                continue;
            if (!v->isArray()) {
                out.push_back(std::string(r.key) + " is not an array");
                continue;
            }
            const auto& a = v->asArray();
            for (size_t i = 0; i < a.size(); ++i) {
                long long x = a[i].asInt(-1);
                if (x < r.lo || x > r.hi) {
                    out.push_back(std::string(r.key) + "[" + std::to_string(i) + "] = " + std::to_string(x) +
                                  " outside " + std::to_string(r.lo) + ".." + std::to_string(r.hi));
                    // One complaint an array is enough: {5, 40, 50} under historyLogArray gives
                    // only "historyLogArray[1] = 40 outside 0..33".
                    break;
                }
            }
        }
    }
    fs::remove_all(copyDir, ec);
    return out;
}

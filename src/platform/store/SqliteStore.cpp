#include "platform/store/SqliteStore.h"

#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/store/StoreCodec.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace plat {

namespace fs = std::filesystem;

namespace {

constexpr int kFormat = 1;
enum Kind { KindInt = 0, KindReal = 1, KindText = 2, KindArray = 3 };

/** Owns a prepared statement for one scope. */
struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql, int* rc) { *rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Stmt() { sqlite3_finalize(s); }
};

bool isDamage(int rc)
{
    int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string stamp()
{
    std::time_t t = static_cast<std::time_t>(plat::clock().wallSeconds());
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool exec(sqlite3* db, const char* sql, std::string* why = nullptr)
{
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK && why) *why = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    return rc == SQLITE_OK;
}

} // namespace

SqliteStore::SqliteStore(std::string name, std::string path)
    : RecordStore(std::move(name)), m_path(std::move(path))
{
    std::string why;
    keepAsideIfEmptyFile();
    std::error_code ec;
    bool existed = fs::exists(m_path, ec);
    LoadResult r = openAndLoad(why);
    if (r == LoadResult::Damaged) {
        closeDb();
        m_record.clear();
        moveAside(why);
        r = openAndLoad(why);
    }
    if (r != LoadResult::Ok) {
        closeDb();
        m_record.clear();
        loadWhenUnwritable(why, existed);
    }
}

void SqliteStore::loadWhenUnwritable(const std::string& why, bool exists)
{
    if (!exists)
        removeEmptyFile();
    std::string readWhy;
    if (exists && loadReadOnly(readWhy)) {
        // The save is the game: show it, and write it once the disk takes writes again.
        m_mayReopen = true;
        trace("store '" + name() + "': cannot open " + m_path + " for writing (" + why +
              "); its record is loaded read-only, saving is tried again at each save");
        return;
    }
    m_record.clear();
    // Not written to: a file we could not read must not be overwritten by an empty record.
    // Where there is no file, nothing can be lost and a later save may make it.
    m_mayReopen = !exists;
    trace("store '" + name() + "': cannot open " + m_path + " (" + why + (readWhy.empty() ? "" : "; read-only: " + readWhy) +
          "); keeping it in memory" + (m_mayReopen ? ", saving is tried again at each save" : " only this run"));
}

static std::string fileUri(const std::string& path, const char* query)
{
    std::string uri = "file:";
    for (unsigned char c : fs::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            uri += buf;
        }
    }
    return uri + "?" + query;
}

bool SqliteStore::loadReadOnly(std::string& why)
{
    // Read-only first; when even that needs writes (a WAL file's shared memory on a
    // full disk), as an immutable file: the main file holds every closed session's record.
    for (const char* query : {"mode=ro", "mode=ro&immutable=1"}) {
        m_record.clear();
        int rc = sqlite3_open_v2(fileUri(m_path, query).c_str(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        LoadResult r = LoadResult::Unavailable;
        if (rc == SQLITE_OK) {
            int version = -1;
            {
                Stmt st(m_db, "PRAGMA user_version", &rc);
                if (rc == SQLITE_OK && sqlite3_step(st.s) == SQLITE_ROW)
                    version = sqlite3_column_int(st.s, 0);
            }
            if (version == kFormat)
                r = readRows(why);
            else
                why = version < 0 ? sqlite3_errmsg(m_db) : "store format " + std::to_string(version);
        } else {
            why = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        }
        closeDb();
        if (r == LoadResult::Ok)
            return true;
    }
    m_record.clear();
    return false;
}

void SqliteStore::removeEmptyFile()
{
    // The empty file SQLite makes for a new store that then cannot be written
    // would pass for a damaged store at the next start.
    std::error_code ec;
    if (fs::is_regular_file(m_path, ec) && fs::file_size(m_path, ec) == 0 && !ec)
        fs::remove(m_path, ec);
}

bool SqliteStore::reopenForSaving(std::string& why)
{
    std::error_code ec;
    bool existed = fs::exists(m_path, ec);
    int rc = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](std::string reason) {
        why = std::move(reason);
        closeDb();
        if (!existed)
            removeEmptyFile();
        return false;
    };
    if (rc != SQLITE_OK)
        return fail(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
    sqlite3_busy_timeout(m_db, 250);
    int version = -1, tables = -1;
    {
        Stmt st(m_db, "SELECT (SELECT user_version FROM pragma_user_version), (SELECT count(*) FROM sqlite_master)", &rc);
        if (rc == SQLITE_OK && sqlite3_step(st.s) == SQLITE_ROW) {
            version = sqlite3_column_int(st.s, 0);
            tables = sqlite3_column_int(st.s, 1);
        }
    }
    if (version < 0)
        return fail(sqlite3_errmsg(m_db));
    // Only our own store, or an empty file, is written to.
    if (version != kFormat && !(version == 0 && tables == 0))
        return fail("the file is not a store of format " + std::to_string(kFormat));
    if (!exec(m_db, "PRAGMA journal_mode=WAL", &why))
        return fail(why);
    if (version == 0 && !exec(m_db,
                              "BEGIN;"
                              "CREATE TABLE IF NOT EXISTS record(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
                              "PRAGMA user_version=1;"
                              "COMMIT;",
                              &why)) {
        exec(m_db, "ROLLBACK");
        return fail(why);
    }
    exec(m_db, "PRAGMA synchronous=NORMAL");
    return true;
}

bool SqliteStore::saveFailed(const std::string& why)
{
    // Once per run of failures: a full disk fails every save, and each one says false.
    if (!m_saveFailing)
        trace("store '" + name() + "': not saved (" + why + "); the file keeps the previous record, saving is tried again at each save");
    m_saveFailing = true;
    return false;
}

SqliteStore::~SqliteStore() { closeDb(); }

void SqliteStore::closeDb()
{
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

SqliteStore::LoadResult SqliteStore::openAndLoad(std::string& why)
{
    int rc = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        why = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        return isDamage(rc) ? LoadResult::Damaged : LoadResult::Unavailable;
    }
    // Another instance holding the file briefly must not stall a frame for long.
    sqlite3_busy_timeout(m_db, 250);

    auto fail = [&](int code) {
        why = sqlite3_errmsg(m_db);
        return isDamage(code) ? LoadResult::Damaged : LoadResult::Unavailable;
    };

    int version = 0;
    {
        Stmt st(m_db, "PRAGMA user_version", &rc);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(st.s);
        if (rc != SQLITE_ROW) return fail(rc);
        version = sqlite3_column_int(st.s, 0);
    }
    if (version == 0) {
        // A new file, or a database that is not ours: only an empty one may become a store.
        Stmt st(m_db, "SELECT count(*) FROM sqlite_master", &rc);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(st.s);
        if (rc != SQLITE_ROW) return fail(rc);
        if (sqlite3_column_int(st.s, 0) != 0) {
            why = "a database of another kind (no store format mark)";
            return LoadResult::Damaged;
        }
    } else if (version != kFormat) {
        why = "store format " + std::to_string(version) + " is not " + std::to_string(kFormat);
        return LoadResult::Damaged;
    }

    {
        Stmt st(m_db, "PRAGMA quick_check", &rc);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(st.s);
        if (rc != SQLITE_ROW) return fail(rc);
        std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
        if (verdict != "ok") {
            why = "integrity check: " + verdict;
            return LoadResult::Damaged;
        }
    }

    if (version != 0) {
        LoadResult r = readRows(why);
        if (r != LoadResult::Ok) return r;
    }

    // Only now may the file change: a damaged one is kept aside exactly as it was found.
    // A new store holds nothing to lose: it is made without waiting for the disk (a store torn by
    // a power cut then is kept aside at the next start, and a fresh one made), so a new player's
    // first frame is not held by syncs. Everything after runs at the usual level.
    if (version == 0)
        exec(m_db, "PRAGMA synchronous=OFF");
    if (!exec(m_db, "PRAGMA journal_mode=WAL", &why)) return LoadResult::Unavailable;
    if (version == 0) {
        if (!exec(m_db,
                  "BEGIN;"
                  "CREATE TABLE IF NOT EXISTS record(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
                  "PRAGMA user_version=1;"
                  "COMMIT;",
                  &why)) {
            exec(m_db, "ROLLBACK");
            return LoadResult::Unavailable;
        }
    }
    exec(m_db, "PRAGMA synchronous=NORMAL");

    return LoadResult::Ok;
}

SqliteStore::LoadResult SqliteStore::readRows(std::string& why)
{
    int rc;
    auto fail = [&](int code) {
        why = sqlite3_errmsg(m_db);
        return isDamage(code) ? LoadResult::Damaged : LoadResult::Unavailable;
    };
    Stmt st(m_db, "SELECT key, kind, value FROM record", &rc);
    if (rc != SQLITE_OK) {
        // A marked file without our table is damaged, not merely busy.
        if ((rc & 0xFF) == SQLITE_ERROR) { why = sqlite3_errmsg(m_db); return LoadResult::Damaged; }
        return fail(rc);
    }
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st.s, 0);
        std::string key = k ? reinterpret_cast<const char*>(k) : "";
        int kind = sqlite3_column_int(st.s, 1);
        int type = sqlite3_column_type(st.s, 2);
        auto textOf = [&] {
            const unsigned char* t = sqlite3_column_text(st.s, 2);
            return std::string(t ? reinterpret_cast<const char*>(t) : "", sqlite3_column_bytes(st.s, 2));
        };
        switch (kind) {
        case KindInt:
            if (type != SQLITE_INTEGER) { why = "key '" + key + "': int column holds another type"; return LoadResult::Damaged; }
            m_record[key] = StoreValue(static_cast<int64_t>(sqlite3_column_int64(st.s, 2)));
            break;
        case KindReal:
            if (type == SQLITE_NULL) m_record[key] = StoreValue(std::nan(""));
            else if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) m_record[key] = StoreValue(sqlite3_column_double(st.s, 2));
            else { why = "key '" + key + "': real column holds another type"; return LoadResult::Damaged; }
            break;
        case KindText:
            m_record[key] = StoreValue(textOf());
            break;
        case KindArray: {
            std::string err;
            auto v = decodeStoreValue(textOf(), &err);
            if (!v || !v->isArray()) { why = "key '" + key + "': array text unreadable (" + (v ? "not an array" : err) + ")"; return LoadResult::Damaged; }
            m_record[key] = std::move(*v);
            break;
        }
        default:
            why = "key '" + key + "': unknown kind " + std::to_string(kind);
            return LoadResult::Damaged;
        }
    }
    if (rc != SQLITE_DONE) return fail(rc);
    return LoadResult::Ok;
}

void SqliteStore::keepAsideIfEmptyFile()
{
    // SQLite would take a zero-byte file for a new database and a fresh game would
    // overwrite it; a store file is never empty, so it is damage like any other.
    std::error_code ec;
    if (fs::is_regular_file(m_path, ec) && fs::file_size(m_path, ec) == 0 && !ec)
        moveAside("the file is empty (0 bytes)");
}

void SqliteStore::moveAside(const std::string& why)
{
    std::string base = m_path + ".broken-" + stamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(m_path, target, ec);
    if (ec) {
        trace("store '" + name() + "': " + m_path + " cannot be read as a store (" + why + ") and could not be moved aside: " + ec.message());
        return;
    }
    // The journal belongs to the damaged file; SQLite pairs "X-wal" with "X".
    std::error_code ignore;
    if (fs::exists(m_path + "-wal", ignore)) fs::rename(m_path + "-wal", target + "-wal", ignore);
    fs::remove(m_path + "-shm", ignore);
    fs::remove(m_path + "-journal", ignore);
    trace("store '" + name() + "': " + m_path + " cannot be read as a store (" + why + "); kept as " + target + ", starting empty");
}

bool SqliteStore::flush()
{
    std::string why;
    if (!m_db && !m_mayReopen)
        return saveFailed("no usable file this run");
    if (!m_db && !reopenForSaving(why))
        return saveFailed(why);
    if (!exec(m_db, "BEGIN IMMEDIATE", &why))
        return saveFailed("the save could not start: " + why);
    bool ok = exec(m_db, "DELETE FROM record", &why);
    if (ok) {
        int rc;
        Stmt ins(m_db, "INSERT INTO record(key, kind, value) VALUES(?, ?, ?)", &rc);
        ok = rc == SQLITE_OK;
        if (!ok) why = sqlite3_errmsg(m_db);
        for (auto it = m_record.begin(); ok && it != m_record.end(); ++it) {
            const StoreValue& v = it->second;
            sqlite3_bind_text(ins.s, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
            std::string text;
            if (v.isInt()) {
                sqlite3_bind_int(ins.s, 2, KindInt);
                sqlite3_bind_int64(ins.s, 3, v.asInt());
            } else if (v.isNumber()) {
                sqlite3_bind_int(ins.s, 2, KindReal);
                double d = v.asNumber();
                if (std::isnan(d)) sqlite3_bind_null(ins.s, 3);
                else sqlite3_bind_double(ins.s, 3, d);
            } else {
                text = v.isText() ? v.asText() : encodeStoreValue(v);
                sqlite3_bind_int(ins.s, 2, v.isText() ? KindText : KindArray);
                sqlite3_bind_text(ins.s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
            rc = sqlite3_step(ins.s);
            if (rc != SQLITE_DONE) { ok = false; why = sqlite3_errmsg(m_db); }
            sqlite3_reset(ins.s);
            sqlite3_clear_bindings(ins.s);
        }
    }
    if (ok) ok = exec(m_db, "COMMIT", &why);
    if (!ok) {
        exec(m_db, "ROLLBACK");
        return saveFailed(why);
    }
    if (m_saveFailing)
        trace("store '" + name() + "': saved again");
    m_saveFailing = false;
    return true;
}

} // namespace plat

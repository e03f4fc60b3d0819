#include "platform/store/SqliteStore.h"

#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/store/StoreCodec.h"
#include "platform/store/StoreConnection.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string_view>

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

// Each save adds the whole record to the log (some 12 KB for the game's). Left to
// grow until the store closes, it fills a nearly full disk and every later save
// fails; folded back into the file every few saves and cut back to a small size,
// it stays well below 100 KB.
constexpr int kLogFoldPages = 16;
constexpr int kLogKeptBytes = 64 * 1024;

void keepLogSmall(sqlite3* db)
{
    exec(db, ("PRAGMA wal_autocheckpoint=" + std::to_string(kLogFoldPages)).c_str());
    exec(db, ("PRAGMA journal_size_limit=" + std::to_string(kLogKeptBytes)).c_str());
}

// One game at a time holds the save folder, so the log's index needs no shared
// file: kept in the connection's memory it costs the disk nothing (a shared one
// takes 32 KB a store before the log gets a byte). Set before the first read;
// the file then stays locked to the connection until it closes.
bool keepIndexInMemory(sqlite3* db, std::string* why)
{
    return exec(db, "PRAGMA locking_mode=EXCLUSIVE", why);
}

// SQLite opens a file it may not write (a read-only mount, no permission) for
// reading without a word; locking it then fails as a bare I/O error.
bool writable(sqlite3* db, std::string& why)
{
    if (sqlite3_db_readonly(db, "main") != 1)
        return true;
    why = "the file may only be read";
    return false;
}

void foldLog(sqlite3* db)
{
    exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
}

} // namespace

SqliteStore::SqliteStore(std::string name, std::string path)
    : RecordStore(std::move(name)), m_path(std::move(path))
{
    if (joinOpenConnection())
        return;
    std::string why;
    settleEmptyFile();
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
        return;
    }
    StoreConnection::share(m_path, m_connection);
}

bool SqliteStore::adoptHeldConnection()
{
    std::shared_ptr<StoreConnection> held = StoreConnection::find(m_path);
    if (!held)
        return false;
    m_connection = std::move(held);
    m_db = m_connection->db();
    return true;
}

bool SqliteStore::joinOpenConnection()
{
    // Another store here has the file open (it judged the file then), and the file is
    // locked to that connection: this one reads through it.
    if (!adoptHeldConnection())
        return false;
    std::string why;
    if (readRows(why) != LoadResult::Ok) {
        closeDb();
        m_record.clear();
        trace("store '" + name() + "': cannot read " + m_path + " through its open connection (" + why + "); keeping it in memory only this run");
    }
    return true;
}

int SqliteStore::openConnection(const std::string& target, int flags)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(target.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    m_connection = std::make_shared<StoreConnection>(db);
    m_db = db;
    return rc;
}

void SqliteStore::removeLeftoverIndex()
{
    // An earlier version's shared index (on a full disk perhaps grown into the last
    // room and left so) serves no connection while the file is locked to this one.
    std::error_code ec;
    fs::remove(m_path + "-shm", ec);
}

void SqliteStore::loadWhenUnwritable(const std::string& why, bool exists)
{
    if (!exists)
        removeEmptyFile();
    std::string readWhy;
    bool withoutLog = false;
    if (exists && loadReadOnly(readWhy, withoutLog)) {
        if (withoutLog) {
            // The newest record may be in the log that could not be read: what was
            // loaded is shown, but writing it would put an older save over a newer one.
            trace("store '" + name() + "': cannot read " + m_path + " with its log (" + why +
                  "); its last folded record is shown, nothing is saved this run");
            return;
        }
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

bool SqliteStore::loadReadOnly(std::string& why, bool& withoutLog)
{
    // First the file with its log, the log's index in memory. That takes the file's
    // write lock, which a file open only for reading cannot have, so it is read
    // without locks (nothing writes there). That does not open a file without a
    // log, nor one whose log cannot be read: then as an immutable file, the main
    // file alone, which holds every closed session's record but not what a killed
    // one left in its log.
    withoutLog = false;
    for (const char* query : {"mode=ro&vfs=unix-none", "mode=ro&immutable=1"}) {
        withoutLog = std::string_view(query).find("immutable") != std::string_view::npos;
        m_record.clear();
        int rc = openConnection(fileUri(m_path, query), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        if (rc == SQLITE_OK && !withoutLog && !keepIndexInMemory(m_db, nullptr))
            rc = SQLITE_ERROR;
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
        if (r == LoadResult::Ok) {
            std::error_code ec;
            withoutLog = withoutLog && fs::exists(m_path + "-wal", ec) && fs::file_size(m_path + "-wal", ec) > 0 && !ec;
            return true;
        }
    }
    m_record.clear();
    return false;
}

void SqliteStore::removeEmptyFile()
{
    // The empty file SQLite makes for a new store that then cannot be written is
    // not left behind.
    std::error_code ec;
    if (fs::is_regular_file(m_path, ec) && fs::file_size(m_path, ec) == 0 && !ec)
        fs::remove(m_path, ec);
}

bool SqliteStore::reopenForSaving(std::string& why)
{
    // Another store on the file may have opened it since; the file is locked to that connection.
    if (adoptHeldConnection())
        return true;
    std::error_code ec;
    bool existed = fs::exists(m_path, ec);
    int rc = openConnection(m_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    auto fail = [&](std::string reason) {
        why = std::move(reason);
        closeDb();
        if (!existed)
            removeEmptyFile();
        return false;
    };
    if (rc != SQLITE_OK)
        return fail(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
    if (!writable(m_db, why) || !keepIndexInMemory(m_db, &why))
        return fail(why);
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
    removeLeftoverIndex();
    exec(m_db, "PRAGMA synchronous=NORMAL");
    keepLogSmall(m_db);
    StoreConnection::share(m_path, m_connection);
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
    // The connection closes with its last store (folding the log into the file).
    m_connection.reset();
    m_db = nullptr;
}

SqliteStore::LoadResult SqliteStore::openAndLoad(std::string& why)
{
    int rc = openConnection(m_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (rc != SQLITE_OK) {
        why = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        return isDamage(rc) ? LoadResult::Damaged : LoadResult::Unavailable;
    }
    if (!writable(m_db, why) || !keepIndexInMemory(m_db, &why))
        return LoadResult::Unavailable;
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
    removeLeftoverIndex();
    exec(m_db, "PRAGMA synchronous=NORMAL");
    keepLogSmall(m_db);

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

void SqliteStore::settleEmptyFile()
{
    // A zero-byte file is what a start killed before its first write leaves: it
    // holds nothing, and goes, so the store is made anew (also on a full disk,
    // where an existing file is never written over). Only a log beside it could
    // hold a record; then the pair is kept aside as damage.
    std::error_code ec;
    if (!fs::is_regular_file(m_path, ec) || fs::file_size(m_path, ec) != 0 || ec)
        return;
    std::error_code walEc;
    auto walSize = fs::file_size(m_path + "-wal", walEc);
    if (!walEc && walSize > 0) {
        moveAside("the file is empty (0 bytes) but its log is not");
        return;
    }
    fs::remove(m_path, ec);
    fs::remove(m_path + "-wal", ec);
    fs::remove(m_path + "-shm", ec);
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
    int rc = writeRecord(why);
    if ((rc & 0xFF) == SQLITE_FULL) {
        // The log may hold what the disk lacks: fold it into the file, empty it, try once more.
        foldLog(m_db);
        rc = writeRecord(why);
        // A refused write leaves the log grown into whatever room it found, holding
        // nothing saved; emptied, that room is the other stores' again.
        if ((rc & 0xFF) == SQLITE_FULL)
            foldLog(m_db);
    }
    if (rc != SQLITE_OK)
        return saveFailed(why);
    if (m_saveFailing)
        trace("store '" + name() + "': saved again");
    m_saveFailing = false;
    return true;
}

int SqliteStore::writeRecord(std::string& why)
{
    auto failed = [&](int code) {
        why = sqlite3_errmsg(m_db);
        exec(m_db, "ROLLBACK");
        return code == SQLITE_OK ? SQLITE_ERROR : code;
    };
    int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        why = std::string("the save could not start: ") + sqlite3_errmsg(m_db);
        return rc;
    }
    rc = sqlite3_exec(m_db, "DELETE FROM record", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return failed(rc);
    {
        Stmt ins(m_db, "INSERT INTO record(key, kind, value) VALUES(?, ?, ?)", &rc);
        if (rc != SQLITE_OK)
            return failed(rc);
        for (const auto& [key, v] : m_record) {
            sqlite3_bind_text(ins.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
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
            if (rc != SQLITE_DONE)
                return failed(rc);
            sqlite3_reset(ins.s);
            sqlite3_clear_bindings(ins.s);
        }
    }
    rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return failed(rc);
    return SQLITE_OK;
}

} // namespace plat

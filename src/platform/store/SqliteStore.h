#pragma once
// A store kept in one SQLite file.
//
// File layout (format 1, PRAGMA user_version = 1): one table
//   record(key TEXT PRIMARY KEY, kind INTEGER, value)
// with kind 0 = int (INTEGER), 1 = real (REAL; NULL stands for NaN, which
// SQLite cannot hold), 2 = text (TEXT), 3 = array (TEXT in StoreCodec's form).
//
// A flush is one transaction that deletes every row and inserts the whole
// record, so the file holds exactly one complete record at any moment, also
// when the process is killed mid-flush. The journal is WAL with synchronous
// NORMAL: a commit survives the process dying at once; after a power cut the
// file is still whole but may hold the record of an earlier flush.
//
// The log is folded back into the file every few saves and kept small, so a
// nearly full disk still takes saves; a save refused for room folds it, empties
// it and tries once more, and a save refused again empties the log it grew.
//
// One game at a time holds the save folder, so the log's index lives in the
// connection's memory (exclusive locking), with no shared index file beside the
// store to take room, and the file is locked to that connection while it is
// open. Another store object on the same file in this process reads and writes
// through the same connection (StoreConnection). An index file an earlier
// version left is removed once the file is locked. A file that cannot be opened
// for writing is read read-only (with its log where there is one), so the game
// shows the save; every flush then tries to open it again, and says false until
// one lands (the first failure of a run is traced). When only the main file
// could be read while its log holds frames, the record shown may be older than
// the save, and nothing is written in that run.
//
// A zero-byte file (a first start killed before it wrote) opens as a new store.
#include "platform/store/RecordStore.h"

#include <memory>

struct sqlite3;

namespace plat {

class StoreConnection;

class SqliteStore final : public RecordStore {
public:
    /** Opens path and loads its record; see StoreDirectory::open for damaged files. */
    SqliteStore(std::string name, std::string path);
    ~SqliteStore() override;

    bool flush() override;
    const std::string& path() const { return m_path; }
    /** False when the file could not be opened for a reason other than damage (the store then keeps to memory). */
    bool isBacked() const { return m_db != nullptr; }

private:
    enum class LoadResult { Ok, Damaged, Unavailable };
    /** Takes on the connection another store here holds on the file; false when there is none. */
    bool adoptHeldConnection();
    /** True when another store here has the file open: its record is read through that connection. */
    bool joinOpenConnection();
    /** Opens target (a path, or a URI with SQLITE_OPEN_URI) as this store's own connection; SQLite's result code. */
    int openConnection(const std::string& target, int flags);
    LoadResult openAndLoad(std::string& why);
    void removeLeftoverIndex();
    LoadResult readRows(std::string& why);
    void closeDb();
    void moveAside(const std::string& why);
    /** A zero-byte file holds nothing: it goes and a new store is made, unless a log beside it holds bytes (damage). */
    void settleEmptyFile();
    /** After the file would not open for writing: its record read-only, or nothing. */
    void loadWhenUnwritable(const std::string& why, bool fileExisted);
    /** withoutLog: read as an immutable file while a log beside it holds frames (the record may be older). */
    bool loadReadOnly(std::string& why, bool& withoutLog);
    /** Opens the file for writing again without touching the record in memory. */
    bool reopenForSaving(std::string& why);
    void removeEmptyFile();
    /** One transaction that replaces the file's record with the one in memory; SQLite's result code. */
    int writeRecord(std::string& why);
    /** Traces the first of a run of failed saves; false. */
    bool saveFailed(const std::string& why);

    std::string m_path;
    std::shared_ptr<StoreConnection> m_connection;
    sqlite3* m_db = nullptr; // m_connection's
    bool m_mayReopen = false;   // without a file open, a save may open it (its record was read, or there was none)
    bool m_saveFailing = false; // the last save failed (and was traced)
};

} // namespace plat

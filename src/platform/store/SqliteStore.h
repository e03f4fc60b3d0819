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
#include "platform/store/RecordStore.h"

struct sqlite3;

namespace plat {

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
    LoadResult openAndLoad(std::string& why);
    LoadResult readRows(std::string& why);
    void closeDb();
    void moveAside(const std::string& why);

    std::string m_path;
    sqlite3* m_db = nullptr;
};

} // namespace plat

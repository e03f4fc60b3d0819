#pragma once
// The one SQLite connection this process keeps on a store file.
//
// A store's connection keeps the log's index in its own memory, so it holds
// its file locked until it closes and no other connection can read the file.
// A second store object on the same file in this process (a test reading back
// what was saved, the game started twice in one process) goes through the
// connection that is already open instead, and sees what was saved. Main
// thread only, like the stores; a forked child opens its own.
#include <memory>
#include <string>

struct sqlite3;

namespace plat {

class StoreConnection {
public:
    /** Owns db (which may be a failed open's handle) and closes it with the last owner. */
    explicit StoreConnection(sqlite3* db) : m_db(db) {}
    ~StoreConnection();
    StoreConnection(const StoreConnection&) = delete;
    StoreConnection& operator=(const StoreConnection&) = delete;

    sqlite3* db() const { return m_db; }

    /** Makes connection the one on path's file for as long as it lives. */
    static void share(const std::string& path, const std::shared_ptr<StoreConnection>& connection);
    /** The connection open on path's file in this process, or null. */
    static std::shared_ptr<StoreConnection> find(const std::string& path);

private:
    sqlite3* m_db;
};

} // namespace plat

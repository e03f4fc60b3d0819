#include "platform/store/StoreConnection.h"

#include <sqlite3.h>

#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plat {

namespace {

// By the file itself, as SQLite's locks are: two spellings of a path name one file.
using FileId = std::pair<dev_t, ino_t>;

bool idOf(const std::string& path, FileId& id)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

struct Held {
    std::weak_ptr<StoreConnection> connection;
    // A forked child does not hold its parent's locks: its stores open their own connections.
    pid_t process;
};

std::map<FileId, Held>& heldFiles()
{
    static std::map<FileId, Held> files;
    return files;
}

} // namespace

StoreConnection::~StoreConnection()
{
    if (m_db)
        sqlite3_close_v2(m_db);
}

void StoreConnection::share(const std::string& path, const std::shared_ptr<StoreConnection>& connection)
{
    FileId id;
    if (!idOf(path, id))
        return;
    auto& files = heldFiles();
    for (auto it = files.begin(); it != files.end();)
        it = it->second.connection.expired() ? files.erase(it) : std::next(it);
    files[id] = {connection, ::getpid()};
}

std::shared_ptr<StoreConnection> StoreConnection::find(const std::string& path)
{
    FileId id;
    if (!idOf(path, id))
        return nullptr;
    auto it = heldFiles().find(id);
    if (it == heldFiles().end() || it->second.process != ::getpid())
        return nullptr;
    return it->second.connection.lock();
}

} // namespace plat

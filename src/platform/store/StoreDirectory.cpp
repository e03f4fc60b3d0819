/*
 * Maps a store name to a store. open() gives one kept in <name>.db under the directory fixed at
 * construction, and memory() gives one with no file.
 */
#include "platform/core/Error.h"
#include "platform/store/PersistentStore.h"
#include "platform/store/RecordStore.h"
#include "platform/store/SqliteStore.h"

#include <cstdlib>
#include <filesystem>

namespace plat {

namespace fs = std::filesystem;

namespace {

// Store names become file names; the game's names are short identifiers.
void checkName(const std::string& name)
{
    // A leading dot is refused, which rules out "..", and the loop below admits no '/', so a name
    // cannot lead out of the directory.
    bool ok = !name.empty() && name.size() <= 100 && name[0] != '.';
    for (char c : name) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        ok = ok && allowed;
    }
    if (!ok) throw DeveloperError("store name '" + name + "' is not a plain file name (letters, digits, '_', '-', '.')");
}

} // namespace

std::string StoreDirectory::defaultDataDir()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored. The next choice is HOME, then the current directory
    // when HOME is unset or empty.
    if (xdg && *xdg == '/') return (fs::path(xdg) / "well").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : ".") / ".local" / "share" / "well").string();
}

StoreDirectory::StoreDirectory(std::string dir) : m_dir(dir.empty() ? defaultDataDir() : std::move(dir)) {}

std::unique_ptr<PersistentStore> StoreDirectory::open(const std::string& name) const
{
    checkName(name);
    std::error_code ec;
    fs::create_directories(m_dir, ec);
    // Failure is only traced: the caller still gets a store, which keeps to memory when its file
    // cannot be opened.
    if (ec) trace("store directory " + m_dir + " cannot be made: " + ec.message());
    return std::make_unique<SqliteStore>(name, (fs::path(m_dir) / (name + ".db")).string());
}

std::unique_ptr<PersistentStore> StoreDirectory::memory(const std::string& name)
{
    return std::make_unique<MemoryStore>(name);
}

} // namespace plat

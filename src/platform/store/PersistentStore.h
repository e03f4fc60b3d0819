#pragma once
// A named persistent key-value store (the phone's local shared object).
//
// Reads and writes go to an in-memory record; nothing reaches the disk until
// flush(), which writes the whole record in one transaction, so a crash at any
// moment leaves either the old record or the new one.
#include "platform/store/StoreValue.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace plat {

class PersistentStore {
public:
    virtual ~PersistentStore() = default;

    virtual std::string name() const = 0;
    /** True when the key is present (a stored 0 is present). */
    virtual bool has(const std::string& key) const = 0;
    virtual std::optional<StoreValue> get(const std::string& key) const = 0;
    virtual void set(const std::string& key, StoreValue value) = 0;
    virtual void remove(const std::string& key) = 0;
    /** Removes every key (in memory; flush to make it last). */
    virtual void clear() = 0;
    /** Writes the whole record atomically. False (and a trace) when the disk refused. */
    virtual bool flush() = 0;
    virtual std::map<std::string, StoreValue> snapshot() const = 0;

    // Typed reads: fallback when the key is missing or its value has no such
    // reading (the conversions of StoreValue::asInt, asNumber, asText).
    int64_t getInt(const std::string& key, int64_t fallback = 0) const;
    double getNumber(const std::string& key, double fallback = 0) const;
    std::string getText(const std::string& key, const std::string& fallback = {}) const;
    /** Int array; a missing or non-array key reads as an empty vector. */
    std::vector<int> getInts(const std::string& key) const;
};

/** Opens stores by name under one directory. */
class StoreDirectory {
public:
    /** dir empty: the user's data directory ($XDG_DATA_HOME or ~/.local/share, folder "well"). */
    explicit StoreDirectory(std::string dir = {});
    const std::string& path() const { return m_dir; }
    /** Opens (or creates) the named store. A damaged file is moved aside and the store starts empty. */
    std::unique_ptr<PersistentStore> open(const std::string& name) const;
    /** A store that lives only in memory (tests that need no disk). */
    static std::unique_ptr<PersistentStore> memory(const std::string& name);
    static std::string defaultDataDir();

private:
    std::string m_dir;
};

} // namespace plat

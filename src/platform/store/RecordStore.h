#pragma once
// The in-memory record shared by every store kind. A MemoryStore is just this
// record; the SQLite store adds loading and flushing.
#include "platform/store/PersistentStore.h"

namespace plat {

class RecordStore : public PersistentStore {
public:
    explicit RecordStore(std::string name) : m_name(std::move(name)) {}

    std::string name() const override { return m_name; }
    bool has(const std::string& key) const override { return m_record.count(key) != 0; }
    std::optional<StoreValue> get(const std::string& key) const override;
    void set(const std::string& key, StoreValue value) override { m_record[key] = std::move(value); }
    void remove(const std::string& key) override { m_record.erase(key); }
    void clear() override { m_record.clear(); }
    std::map<std::string, StoreValue> snapshot() const override { return m_record; }

protected:
    std::map<std::string, StoreValue> m_record;

private:
    std::string m_name;
};

/** A store that never reaches a disk; flush always succeeds. */
class MemoryStore final : public RecordStore {
public:
    using RecordStore::RecordStore;
    bool flush() override { return true; }
};

} // namespace plat

/*
 * Builds the typed reads on the virtual get(), so every store kind converts values alike, and
 * gives RecordStore its map lookup.
 */
#include "platform/store/PersistentStore.h"

#include "platform/store/RecordStore.h"

namespace plat {

int64_t PersistentStore::getInt(const std::string& key, int64_t fallback) const
{
    auto v = get(key);
    return v ? v->asInt(fallback) : fallback;
}

double PersistentStore::getNumber(const std::string& key, double fallback) const
{
    auto v = get(key);
    return v ? v->asNumber(fallback) : fallback;
}

std::string PersistentStore::getText(const std::string& key, const std::string& fallback) const
{
    auto v = get(key);
    return v ? v->asText(fallback) : fallback;
}

std::vector<int> PersistentStore::getInts(const std::string& key) const
{
    auto v = get(key);
    // An empty result doesn't show whether the key exists; has() does.
    return v ? v->asInts() : std::vector<int>{};
}

std::optional<StoreValue> RecordStore::get(const std::string& key) const
{
    auto it = m_record.find(key);
    if (it == m_record.end()) return std::nullopt;
    // Returns a copy, so a later set(), remove() or clear() leaves the caller's value intact.
    return it->second;
}

} // namespace plat

#pragma once
// Arithmetic on counts read from the save. A save edited by hand may hold any
// int, so a count the game adds to, and a sum of counts, must not overflow.
#include <algorithm>
#include <climits>
#include <cstdint>

namespace heldcount {

/**
 * stored + n, at most limit; a count already at or past the limit (only an
 * edited save has one past it) is kept, so adding never makes it smaller.
 */
inline int add(int stored, int n, int limit)
{
    if (stored >= limit)
        return stored;
    return static_cast<int>(std::min<int64_t>(int64_t(stored) + n, limit));
}

/** A sum taken in 64 bits, held within int. */
inline int saturate(int64_t sum) { return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX)); }

} // namespace heldcount

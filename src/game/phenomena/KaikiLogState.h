#pragma once
// What the save state knows of one phenomenon (kaikiLogArray of Savedata).
namespace KaikiLogState {
/** Never happened. */
inline constexpr int KAIKI_LOG_NONE = 0;
/** Happened; its result card not shown yet. */
inline constexpr int KAIKI_LOG_HASSEI = 1;
/** Collected: the card was shown; "new" in the book. */
inline constexpr int KAIKI_LOG_COLLECTED = 2;
/** Seen in the book. */
inline constexpr int KAIKI_LOG_SEEN = 3;
} // namespace KaikiLogState

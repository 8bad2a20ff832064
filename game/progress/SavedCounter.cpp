/*
 * Adds to a stored integer in 64 bits and saves the result held within the 32-bit range.
 */
#include "game/progress/SavedCounter.h"

#include <limits>
#include <string>

#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"

int32_t SavedCounter::Add(std::string_view key, int32_t amount, int32_t absent) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    const int64_t sum = static_cast<int64_t>(PlayerPrefs::GetInt(key, absent)) + amount;
    // A balance of 2147483600 plus 100 gives 2147483700, which is saved as 2147483647. A negative
    // amount stops at the lower limit in the same way.
    const int32_t saved = static_cast<int32_t>(sum > kMax ? kMax : sum < kMin ? kMin : sum);
    if (saved != sum)
        Debug::LogWarning("saved " + std::string(key) + " " + std::to_string(sum - amount) + " + " +
                          std::to_string(amount) + " leaves the integer range; it stays at " + std::to_string(saved));
    PlayerPrefs::SetInt(key, saved);
    return saved;
}

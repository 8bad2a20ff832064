#pragma once
// A running total kept in the preference store: coins, stars, open levels.
// Every addition to one goes through Add, so a long-kept balance stops at the
// 32-bit limit instead of wrapping round to a negative one.

#include <cstdint>
#include <string_view>

class SavedCounter {
public:
    // Adds `amount` to the integer under `key` (`absent` when there is none),
    // saves the sum at once and returns it. A sum beyond the 32-bit range is
    // saved as the limit it passed, with a warning.
    static int32_t Add(std::string_view key, int32_t amount, int32_t absent = 0);
};

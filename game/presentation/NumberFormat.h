#pragma once
// Whole numbers as the player's locale writes them (the "N0" format): digits
// in groups with the locale's separator, no decimals. The locale is the one
// the environment names for numbers (LC_ALL, LC_NUMERIC, LANG). A locale
// without grouping, such as C or POSIX, or one that cannot be loaded, writes
// numbers as English does: 12,000.

#include <cstdint>
#include <string>

class NumberFormat {
public:
    static std::string N0(int64_t value);
    // With an explicit separator and grouping (as localeconv gives them:
    // each char a group size from the right, the last repeating, CHAR_MAX or
    // 0 ending the grouping).
    static std::string Grouped(int64_t value, const std::string& separator, const std::string& grouping);
};

/*
 * Writes whole numbers with digit grouping. N0 obtains the separator and group sizes from the
 * environment's locale or falls back to English ones, and Grouped cuts the digits into groups from
 * the right.
 */
#include "game/presentation/NumberFormat.h"

#include <langinfo.h>
#include <locale.h>

#include <climits>

std::string NumberFormat::Grouped(int64_t value, const std::string& separator, const std::string& grouping) {
    const bool negative = value < 0;
    // Through unsigned, so the most negative value has a magnitude too.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    std::size_t end = digits.size();
    std::size_t g = 0;
    int size = grouping.empty() ? 0 : grouping[0];
    while (end > 0) {
        if (size <= 0 || size == CHAR_MAX || static_cast<std::size_t>(size) >= end) {
            out.insert(0, digits.substr(0, end));
            break;
        }
        // For 1234567 with "," and groups of three, this puts ",567" and then ",234" in front; the
        // last pass adds "1" without a separator.
        out.insert(0, separator + digits.substr(end - static_cast<std::size_t>(size), static_cast<std::size_t>(size)));
        end -= static_cast<std::size_t>(size);
        // Sizes 3 then 2 turn 1234567 into 12,34,567, as the last size repeats.
        if (g + 1 < grouping.size()) size = grouping[++g];
    }
    return negative ? "-" + out : out;
}

std::string NumberFormat::N0(int64_t value) {
    std::string separator;
    std::string grouping;
    if (locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0))) {
        // Copied into strings before freelocale, since the returned text may belong to the locale.
        separator = nl_langinfo_l(THOUSEP, numeric);
        grouping = nl_langinfo_l(GROUPING, numeric);
        freelocale(numeric);
    }
    if (separator.empty() || grouping.empty() || grouping[0] <= 0 || grouping[0] == CHAR_MAX) {
        separator = ",";
        grouping = "\3";
    }
    return Grouped(value, separator, grouping);
}

/*
 * Presents a batch of flights as an aligned text table or as one JSON document. Print works in two
 * passes: it first turns the header and every row into cells of text, then measures the columns
 * and writes, because a column's width is known only once its longest cell is. FailedLevels
 * supplies both the verdict and the list of levels in the JSON, so the two cannot disagree.
 */
#include "app/prove/ProveTable.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include <nlohmann/json.hpp>

#include "game/missions/HitBlastScript.h"

using Json = nlohmann::json;

namespace {
// Plain doubles such as the seconds convert to a filled optional, so measured and possibly missing
// values share this path; a missing one shows as a dash, not as a misleading 0.
std::string Number(const std::optional<double>& value, const char* format) {
    if (!value) return "-";
    char buf[64];
    std::snprintf(buf, sizeof buf, format, *value);
    return buf;
}

std::string Pad(const std::string& text, std::size_t width, bool right = false) {
    // Besides leaving long text uncut, this keeps the unsigned subtraction below from wrapping
    // round to a huge width.
    if (text.size() >= width) return text;
    const std::string fill(width - text.size(), ' ');
    return right ? fill + text : text + fill;
}
}  // namespace

void ProveTable::Print(const std::vector<ProveRow>& rows, std::ostream& out) {
    const char crash[] = "touchdown";
    std::vector<std::vector<std::string>> lines;
    lines.push_back({"level", "kind", "scheme", "aeroplane", "time s", "objectives", "clearance m", "bank deg",
                     std::string(crash) + " m/s (crash " + Number(HitBlastScript::kCrashSpeed, "%.0f") + ")",
                     "countdown left s", "result"});
    for (const ProveRow& r : rows) {
        std::string result = r.passed() ? "ok" : "FAIL: ";
        // Two failures a and b read "FAIL: a; b": the separator goes before every failure but the
        // first.
        for (std::size_t i = 0; i < r.failures.size(); ++i) result += (i ? "; " : "") + r.failures[i];
        lines.push_back({std::to_string(r.level), r.kind, r.scheme,
                         std::to_string(r.plane) + (r.planeName.empty() ? "" : " " + r.planeName),
                         Number(r.seconds, "%.1f"), r.ObjectivesText(), Number(r.minClearance, "%.1f"),
                         Number(r.maxBank, "%.0f"), Number(r.touchdownSpeed, "%.1f"), Number(r.countdownLeft, "%.1f"),
                         result});
    }
    // Numbers line up on the right; words and the result on the left.
    const std::vector<bool> right = {true, false, false, false, true, false, true, true, true, true, false};
    // The header, the cells of a row and the flags in `right` are matched by position, eleven of
    // each, so a new column needs an entry in all three.
    std::vector<std::size_t> widths(lines[0].size(), 0);
    // The last column is left unmeasured and unpadded, so a long list of failures neither widens
    // the table nor leaves trailing blanks on the other lines.
    for (const auto& line : lines)
        for (std::size_t c = 0; c + 1 < line.size(); ++c) widths[c] = std::max(widths[c], line[c].size());
    for (const auto& line : lines) {
        std::string text;
        for (std::size_t c = 0; c < line.size(); ++c) {
            text += c + 1 < line.size() ? Pad(line[c], widths[c], right[c]) : line[c];
            if (c + 1 < line.size()) text += "  ";
        }
        out << text << "\n";
    }
}

std::vector<int32_t> ProveTable::FailedLevels(const std::vector<ProveRow>& rows) {
    std::vector<int32_t> levels;
    // Levels come in order of first failure, not sorted: failing rows for levels 3, 1 and 3 give
    // 3, 1.
    for (const ProveRow& r : rows)
        if (!r.passed() && std::find(levels.begin(), levels.end(), r.level) == levels.end()) levels.push_back(r.level);
    return levels;
}

Json ProveTable::ToJson(const std::vector<ProveRow>& rows, double wallSeconds, int jobs,
                        const std::vector<std::string>& thresholdMessages) {
    Json list = Json::array();
    for (const ProveRow& r : rows) list.push_back(r.ToJson());
    const std::vector<int32_t> failed = FailedLevels(rows);
    return {{"rows", list},
            {"passed", failed.empty()},
            {"failedLevels", failed},
            {"wallSeconds", wallSeconds},
            {"jobs", jobs},
            {"crashSpeed", HitBlastScript::kCrashSpeed},
            {"thresholdMessages", thresholdMessages}};
}

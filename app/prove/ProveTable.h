#pragma once
// The prover's table: one line per flight, for people, or the same rows as
// JSON:
//
//   {"rows": [row, ...], "passed": bool, "failedLevels": [int, ...],
//    "wallSeconds": number, "jobs": int, "crashSpeed": 10, "thresholdMessages": [string, ...]}
//
// where each row is ProveRow::ToJson.

#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/prove/ProveRow.h"

class ProveTable {
public:
    static void Print(const std::vector<ProveRow>& rows, std::ostream& out);
    static nlohmann::json ToJson(const std::vector<ProveRow>& rows, double wallSeconds, int jobs,
                                 const std::vector<std::string>& thresholdMessages);
    // The levels with a row that failed, each once, in order.
    static std::vector<int32_t> FailedLevels(const std::vector<ProveRow>& rows);
};

#pragma once
// The command line of `propwash prove`.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ProveOptions {
public:
    std::string contentDir;           // empty: the compiled-in content folder
    std::string json;                 // empty: no JSON; "-": the JSON on standard output instead of the table
    std::optional<int> jobs;          // flights at once, each in a process of its own; none: one per core
    std::vector<int32_t> levels;      // only these levels; empty: every level of the content
    std::vector<std::string> schemes; // only these schemes ("stick", "tilt"); empty: both
    std::vector<int32_t> planes;      // only these aeroplanes; empty: every one that may fly the level
    uint32_t seed = 7;                // the game's random numbers, the same for every flight
    std::string row;                  // one flight only, "level,scheme,plane", its row written as a flight process does
    bool trace = false;               // with row: the flight's course on standard error
};

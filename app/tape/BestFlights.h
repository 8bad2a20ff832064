#pragma once
// The best flight of each level, kept in the data folder as a tape
// (best-flights/level-N.tape) with its time under the level's own key
// (PrefKeys::BestTime). A finished flight faster than the kept one replaces
// it, the tape first and the time after it. A flight of a level with a kept
// tape is raced by that tape's ghost, seen while ghosts are on
// (PrefKeys::GhostsOn, on when absent).
//
// A kept tape that does not read is reported once and moved aside (".damaged"),
// never deleted; its level then has no ghost until a faster flight is kept.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>

#include "app/tape/FlightTape.h"

class BestFlights {
public:
    explicit BestFlights(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::filesystem::path PathOf(int32_t level) const;
    // Seconds from take-off to finish of the level's best flight; negative when there is none.
    static double BestTime(int32_t level);
    static bool GhostsOn();

    // A tape that ended: kept when it finished its level faster than the best.
    void Offer(const FlightTape& tape);
    // A tape that began: its level's best flight flies along as a ghost.
    void ShowGhost(const FlightTape& tape);
    // The kept tape of the level; false (and a message once, the file moved
    // aside) when it is missing or does not read.
    std::shared_ptr<const FlightTape> Load(int32_t level);

private:
    std::filesystem::path folder_;
    std::set<int32_t> reported_;  // levels whose damaged tape was reported
};

#pragma once
// One flight of the level prover: a level flown by the autopilot with one
// control scheme and one aeroplane, what it took and how close it came to
// the edges. Rows travel between the prover and its flight processes as JSON.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class ProveRow {
public:
    struct Objective {
        std::string name;       // rings, gates, finish, balloons, drops, rescue, stars
        int32_t taken = 0;
        int32_t total = 0;
        bool required = true;   // stars are a bonus: never required
    };

    int32_t level = 0;
    std::string kind;                      // the mission kind, the key of its thresholds
    std::string scheme;                    // "stick" or "tilt"
    int32_t plane = 0;                     // aeroplane index
    std::string planeName;                 // its object's name in the scene
    bool finished = false;                 // the completion began with no failure before it
    std::string outcome;                   // how the flight ended, for people
    double seconds = 0;                    // simulated s from OK to the completion (or to where it stopped)
    std::vector<Objective> objectives;
    std::optional<double> minClearance;    // m from the aeroplane down to the ground or water, before any approach
    double maxBank = 0;                    // degrees, either way
    std::optional<double> touchdownSpeed;  // m/s at the touchdown zone, landing levels
    std::optional<double> countdownLeft;   // s on the countdown when its last balloon went; 0 if some were left
    std::vector<std::string> failures;     // from the thresholds; empty: the row passed

    bool passed() const { return failures.empty(); }
    // "level 4 (balloons), tilt, aeroplane 1 Plane1"
    std::string Label() const;
    // "rings 6/6, stars 2/2"
    std::string ObjectivesText() const;

    nlohmann::json ToJson() const;
    // False with `error` when `json` is not a row as ToJson writes it.
    static bool FromJson(const nlohmann::json& json, ProveRow& row, std::string& error);
};

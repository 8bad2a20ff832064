#pragma once
// One flight of the prover, in this process: the gameplay scene started on
// a level with an aeroplane and a control scheme, as the menu hands them
// over, OK pressed once the loading screen has gone, and the autopilot
// flying until the completion begins, the level fails, or time runs out.
// Each frame it notes the aeroplane's clearance above the ground or water
// (until an approach to land begins, or while the aeroplane is held), its
// bank, and each balloon against the countdown; at a touchdown zone, the
// speed it arrived at.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/prove/ProveRow.h"

class GameApp;
class LevelHandler;
class ProveThresholds;

class ProveFlight {
public:
    enum class Scheme : int32_t { Stick = 1, Tilt = 2 };  // as stored under "ControllerType"

    struct Setup {
        std::string contentDir;
        int32_t level = 0;
        Scheme scheme = Scheme::Stick;
        int32_t plane = 0;
        uint32_t seed = 7;
        std::ostream* trace = nullptr;  // a line of the flight's course every kTraceFrames frames; null: none
    };

    // The row of the flight; false with `error` when the game could not be
    // set up at all (no content, a scene that does not load).
    // The flight is given up a little past its kind's maxSeconds.
    static bool Fly(const Setup& setup, const ProveThresholds& thresholds, ProveRow& row, std::string& error);

    // A headless game on a memory-only store with no scene loaded; messages
    // for people go to `out`. Null with `error` when it does not start.
    static std::unique_ptr<GameApp> OpenGame(const std::string& contentDir, uint32_t seed, std::ostream& out,
                                             std::string& error);
    // The mission kind of a level, the key of its thresholds.
    static std::string KindOf(const LevelHandler& level);
    static const char* SchemeName(Scheme scheme) { return scheme == Scheme::Tilt ? "tilt" : "stick"; }

    static constexpr double kLoadingLimit = 10;      // simulated s to wait for the loading screen to go
    static constexpr double kSchemeSettles = 1.5;    // s after OK by which the scheme is applied and live
    static constexpr int kTraceFrames = 15;
    static constexpr double kOvertime = 5;           // s flown past the time limit before giving up
};

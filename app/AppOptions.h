#pragma once
// The propwash command line.

#include <cstdint>
#include <optional>
#include <string>

#include "app/prove/ProveOptions.h"

class AppOptions {
public:
    bool headless = false;
    std::string dataDir;            // empty: the platform's per-user folder
    std::string contentDir;         // empty: the compiled-in content folder
    int scene = 0;                  // build index to start in
    std::optional<int64_t> frames;  // stop after this many frames; at most ScenarioScript::kMaxFrames
    std::optional<double> seconds;  // stop after this much simulated (or, in a window, real) time; at most
                                    // ScenarioScript::kMaxSeconds
    std::optional<uint32_t> seed;   // none: from the clock
    std::string script;             // scenario file
    std::string events;             // JSON lines file
    double prefEventPause = 0;      // milliseconds of real time after each preference event
    std::string screenshot;         // PNG of the last frame
    std::string record;             // flight tape of the run's first flight
    std::string replay;             // flight tape to play back
    std::string ads = "fill";       // fill, none or slow: rewarded videos always, never, or a few s after asking
    std::optional<int64_t> now;     // --now: the wall clock fixed at this UTC moment (DateTimeText ticks)
    bool autopilot = false;
    bool demo = false;
    bool sceneGiven = false;  // --scene was on the command line
    bool prove = false;       // the `prove` subcommand: the level prover, with its own options
    ProveOptions proveOptions;

    // Fills `out` from the arguments. Returns an exit code when the program
    // should stop now (0 after --help, 2 for bad arguments, with the message
    // printed), or nothing to carry on.
    static std::optional<int> Parse(int argc, const char* const* argv, AppOptions& out);
};

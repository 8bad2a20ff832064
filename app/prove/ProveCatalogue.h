#pragma once
// What the content offers the prover: every level of the gameplay scene with
// its mission kind, and which aeroplanes may fly it. Read from the loaded
// scene itself, so the prover follows whatever levels the content holds.

#include <cstdint>
#include <string>
#include <vector>

class GameHandler;

class ProveCatalogue {
public:
    struct Level {
        int32_t index = 0;
        std::string kind;            // tutorial, rings, race, balloons, drops, rescue or landing
        bool onWater = false;        // its touchdown zone lies in the water: the seaplane's alone
        std::vector<int32_t> planes;  // the aeroplanes that may fly it
    };

    std::vector<Level> levels;
    std::vector<std::string> planeNames;  // by aeroplane index

    // Loads the gameplay scene of `contentDir` headless; false with `error`
    // when it does not load or holds no level controller.
    static bool Read(const std::string& contentDir, ProveCatalogue& out, std::string& error);
    // From a gameplay scene already running.
    static ProveCatalogue From(const GameHandler& gh);
};

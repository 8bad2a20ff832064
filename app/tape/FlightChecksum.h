#pragma once
// The state a tape checks each simulated second: the aeroplane's position,
// rotation, velocity and angular velocity, and the level's progress (rings,
// balloons or drops counted, stars taken), hashed bit for bit. Completion is
// left out: a countdown ends it in a frame, not in a step.

#include <cstdint>

class GameHandler;

class FlightChecksum {
public:
    // The state of the attempt `gh` runs; a fixed value without one.
    static uint32_t Of(const GameHandler* gh);
};

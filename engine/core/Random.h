#pragma once
// The game's random numbers: one generator, seeded from --seed (or the clock),
// so a scripted run with a seed repeats exactly.

#include <cstdint>

class Random {
public:
    static void InitState(uint32_t seed);
    // [0, 1]
    static float value();
    // [min, max] for floats.
    static float Range(float min, float max);
    // [min, max) for integers; min when max <= min.
    static int32_t Range(int32_t min, int32_t max);
};

#pragma once
// Seeded rolling hills: fractal value noise, the same for the same seed on
// every machine (integer hashing, no library random numbers).

#include <cstdint>

#include "engine/render/TerrainHeights.h"

class TerrainGenerator {
public:
    // Heights in [0, heightScale]; resolution is clamped to 2..1025.
    static TerrainHeights Generate(int32_t seed, int32_t resolution, float size, float heightScale);
    // Noise in [0, 1] at grid coordinates (u, v) in [0, 1].
    static float Noise(int32_t seed, float u, float v);
};

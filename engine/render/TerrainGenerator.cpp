/*
 * Builds a grid of terrain heights from a seed. Generate visits each sample, takes Noise at its
 * position scaled to 0..1, shapes and scales the result, then has the grid record its range. Noise
 * layers several octaves of value noise, each blending hashed values from the four lattice points
 * around a position.
 */
#include "engine/render/TerrainGenerator.h"

#include <algorithm>
#include <cmath>

namespace {
uint32_t Hash(int32_t seed, int32_t x, int32_t y) {
    uint32_t h = static_cast<uint32_t>(seed) * 0x9E3779B1u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA77u;
    h = (h ^ (h >> 13)) * 0xC2B2AE3Du;
    h ^= static_cast<uint32_t>(y) * 0x27D4EB2Fu;
    h = (h ^ (h >> 16)) * 0x165667B1u;
    return h ^ (h >> 15);
}

// Masking to 24 bits keeps the integer exactly representable as a float, and dividing by the
// largest such value makes both 0 and 1 reachable.
float Lattice(int32_t seed, int32_t x, int32_t y) { return static_cast<float>(Hash(seed, x, y) & 0xFFFFFF) / 16777215.0f; }

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

float ValueNoise(int32_t seed, float x, float y) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    const float tx = Smooth(x - fx), ty = Smooth(y - fy);
    const float a = Lattice(seed, ix, iy), b = Lattice(seed, ix + 1, iy);
    const float c = Lattice(seed, ix, iy + 1), d = Lattice(seed, ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}
}  // namespace

float TerrainGenerator::Noise(int32_t seed, float u, float v) {
    float sum = 0, amplitude = 1, total = 0, frequency = 3;
    for (int octave = 0; octave < 5; ++octave) {
        sum += ValueNoise(seed + octave * 1013, u * frequency, v * frequency) * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
        frequency *= 2.0f;
    }
    // The amplitudes add up to 1.9375, so dividing by their sum brings the result back to 0..1.
    return sum / total;
}

TerrainHeights TerrainGenerator::Generate(int32_t seed, int32_t resolution, float size, float heightScale) {
    TerrainHeights t;
    t.resolution = std::clamp(resolution, 2, 1025);
    t.size = std::max(size, 0.001f);
    t.heights.resize(static_cast<std::size_t>(t.resolution) * static_cast<std::size_t>(t.resolution));
    const float last = static_cast<float>(t.resolution - 1);
    for (int32_t z = 0; z < t.resolution; ++z) {
        for (int32_t x = 0; x < t.resolution; ++x) {
            const float n = Noise(seed, static_cast<float>(x) / last, static_cast<float>(z) / last);
            // Stretching the noise keeps wide lowlands and a few tall peaks.
            const float shaped = std::pow(std::clamp((n - 0.25f) / 0.6f, 0.0f, 1.0f), 1.6f);
            // Noise of 0.55 becomes 0.5, then about 0.33 after the power, so a heightScale of 40
            // gives about 13.2 metres.
            t.heights[static_cast<std::size_t>(z * t.resolution + x)] = shaped * heightScale;
        }
    }
    t.ComputeRange();
    return t;
}

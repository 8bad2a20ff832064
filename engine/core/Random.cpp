/*
 * Draws all values from one shared Mersenne Twister, so the order of calls decides each result.
 */
#include "engine/core/Random.h"

#include <random>

namespace {
std::mt19937& Generator() {
    static std::mt19937 gen(12345u);
    return gen;
}
}  // namespace

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

float Random::value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Generator()); }

float Random::Range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(Generator());
}

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) return min;
    // The distribution includes its upper bound, hence max - 1: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int32_t>(min, max - 1)(Generator());
}

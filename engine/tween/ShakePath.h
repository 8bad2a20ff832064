#pragma once
// The points a shake passes through, as offsets from the rest value, reached
// at equal steps of the (eased) time. Each shake heads roughly back the way
// the last one came, turned by up to `randomness` degrees; the last point is
// the rest value itself, so a shake always ends where it started.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

class ShakePath {
public:
    // vibrato: shakes per second (at least 2 shakes in all).
    // strength: the largest offset along each axis.
    // randomness: degrees in [0, 180]; 0 shakes along one line.
    // fadeOut: the shakes shrink to nothing by the end.
    // planar: the shake stays in the xy plane (anchored positions).
    // Fills `out` (reusing its storage) using the game's Random.
    static void Build(std::vector<Vector3>& out, float duration, const Vector3& strength, int32_t vibrato,
                      float randomness, bool fadeOut, bool planar);

    static constexpr int32_t maxPoints = 1000;
};

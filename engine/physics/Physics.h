#pragma once
// Scene queries and settings of the physics world of the current runtime.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

class Physics {
public:
    static constexpr int32_t IgnoreRaycastLayer = 2;
    static constexpr int32_t DefaultRaycastLayers = ~(int32_t{1} << IgnoreRaycastLayer);
    static constexpr int32_t AllLayers = -1;

    // True when the ray from `origin` along `direction` (any length) meets a
    // solid collider on a layer in `layerMask` within maxDistance metres.
    // Triggers are never hit.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        int32_t layerMask = DefaultRaycastLayers);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int32_t layerMask = DefaultRaycastLayers);

    static Vector3 gravity();  // m/s²
    static void gravity(const Vector3& g);
    // Moves every collider and body to its transform now instead of at the next step.
    static void SyncTransforms();
};

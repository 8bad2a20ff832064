#pragma once
// The sun: one directional light shining along its object's +z.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class Light : public Behaviour {
public:
    Color color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;

    // Unit vector the light travels along, in world space.
    Vector3 direction() const;

    void OnEnable() override;
    void OnDisable() override;
};

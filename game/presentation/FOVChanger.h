#pragma once
// Zooms a camera to a field of view when enabled: one tween over 1 s of real
// time, so it zooms also while the game is paused.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Camera;

class FOVChanger : public Behaviour {
public:
    float targetFOV = 55;  // degrees, vertical
    Ref<Camera> camera;

    void OnEnable() override;
};

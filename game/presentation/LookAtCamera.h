#pragma once
// Keeps an object facing a camera (a label, a sprite-like figure): its
// forward axis points at the camera's position with the world's up as up,
// every frame or only once at start.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Camera;

class LookAtCamera : public Behaviour {
public:
    Ref<Camera> lookAtCamera;      // none: the scene's main camera, taken at start
    bool lookOnlyOnAwake = false;  // face it once at start and keep that orientation

    void Start() override;
    void Update() override;
    void LookCam();
};

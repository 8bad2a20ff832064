#pragma once
// A viewpoint. The enabled camera with the highest depth on an active object
// draws the frame, looking along its object's +z with +y up.

#include <glm/mat4x4.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/reflect/TypeRegistry.h"

enum class CameraClearFlags { Skybox, SolidColor };
REGISTER_ENUM(CameraClearFlags, {CameraClearFlags::Skybox, "Skybox"}, {CameraClearFlags::SolidColor, "SolidColor"});

class Camera : public Behaviour {
public:
    float fieldOfView = 60;       // vertical, degrees; used clamped to 1..179
    float nearClipPlane = 0.3f;   // metres
    float farClipPlane = 1000;    // metres
    float depth = 0;              // the highest draws
    Color backgroundColor{0.19f, 0.30f, 0.47f};  // SolidColor
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();

    // Camera space: x right, y up, z forward; scale of the object is ignored.
    glm::mat4 worldToCameraMatrix() const;
    // Left-handed perspective onto OpenGL's clip space.
    glm::mat4 projectionMatrix(float aspect) const;
    // x, y in 0..1 from the bottom-left of the view, z in metres in front of the camera.
    Vector3 WorldToViewportPoint(const Vector3& world, float aspect) const;

    void OnEnable() override;
    void OnDisable() override;
};

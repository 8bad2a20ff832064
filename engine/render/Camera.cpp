/*
 * Registers the camera's fields, adds and removes the camera in the render registry as it is
 * enabled and disabled, and supplies the matrices that take a world point to camera space and then
 * to clip space. WorldToViewportPoint applies both in that order, as the renderer does for drawing
 * and culling.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TransformMatrix.h"

template <>
const bool ComponentTable<Camera>::registered =
    ComponentRegistration<Camera>("Camera")
        .Property<bool>("enabled", [](const Camera& c) { return c.enabled(); }, [](Camera& c, bool v) { c.enabled(v); })
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearFlags", &Camera::clearFlags)
        .Commit();

Camera* Camera::main() {
    for (GameObject* go : GameObject::FindGameObjectsWithTag("MainCamera"))
        for (Camera* c : go->GetComponents<Camera>())
            if (c->enabled()) return c;
    return nullptr;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    return glm::inverse(TransformMatrix::Rigid(transform->position(), transform->rotation()));
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    const float fov = Mathf::Clamp(fieldOfView, 1.0f, 179.0f);
    // Clip distances are pulled into a usable order: near 0.3 with far 0.1 gives a far plane of
    // 0.3003, so the depth range is neither zero nor reversed.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(fov * Mathf::Deg2Rad, aspect > 0 ? aspect : 1.0f, nearPlane, farPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world, float aspect) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1);
    const glm::vec4 clip = projectionMatrix(aspect) * view;
    // clip.w equals view.z here, so a point level with the camera would divide by zero; it gets
    // the middle of the view. Otherwise a clip.x of -w, 0 and w gives 0, 0.5 and 1.
    if (std::fabs(clip.w) < 1e-6f) return {0.5f, 0.5f, view.z};
    return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, view.z};
}

void Camera::OnEnable() { RenderRegistry::Add(RenderSystem::Get().registry().cameras, this); }

void Camera::OnDisable() { RenderRegistry::Remove(RenderSystem::Get().registry().cameras, this); }

/*
 * Builds glm matrices from position, rotation and scale, and chains TRS up a transform's parents
 * to reach world space.
 */
#include "engine/render/TransformMatrix.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

glm::mat4 TransformMatrix::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    glm::mat4 m = glm::mat4_cast(rotation);
    // Scaling the rotation's columns puts scale first, along local axes, then rotation.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1);
    return m;
}

glm::mat4 TransformMatrix::Rigid(const Vector3& position, const Quaternion& rotation) {
    glm::mat4 m = glm::mat4_cast(rotation);
    m[3] = glm::vec4(position, 1);
    return m;
}

glm::mat4 TransformMatrix::LocalToWorld(const Transform& t) {
    glm::mat4 m = TRS(t.localPosition(), t.localRotation(), t.localScale());
    // Each parent multiplies from the left, so the child's matrix acts first.
    for (const Transform* p = t.parent(); p; p = p->parent())
        m = TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
    return m;
}

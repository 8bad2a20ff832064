#pragma once
// 4x4 matrices of transforms, column vectors (p' = M * p).

#include <glm/mat4x4.hpp>

#include "engine/core/Math.h"

class Transform;

class TransformMatrix {
public:
    static glm::mat4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static glm::mat4 Rigid(const Vector3& position, const Quaternion& rotation);
    // Local to world through the whole parent chain, scale included.
    static glm::mat4 LocalToWorld(const Transform& transform);
};

#pragma once
// A collider's Bullet shape and the data Bullet reads through it (mesh
// vertices, heights), which Bullet does not copy.

#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/core/Math.h"

class ColliderShape {
public:
    ColliderShape() = default;
    ColliderShape(const ColliderShape&) = delete;
    ColliderShape& operator=(const ColliderShape&) = delete;
    explicit ColliderShape(std::unique_ptr<btCollisionShape> s) : shape(std::move(s)) {}

    // Declared in this order so that the shape goes before the data it reads.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::vector<float> heights;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btCollisionShape> shape;
    // Where the shape's own origin sits in the collider's rotated frame,
    // besides `center` (Bullet centres a heightfield on its height range).
    Vector3 offset{0, 0, 0};
    float volume = 0;  // m³, weights the body's automatic centre of mass
};

#pragma once
// A triangle mesh, for static scenery. Under a moving rigid body (or with
// `convex` set) the convex hull of the vertices is used instead, as Bullet
// cannot collide a moving concave mesh.

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(const MeshCollider&) = default;

    const std::vector<Vector3>& vertices() const { return vertices_; }  // local, before the object's scale
    void vertices(std::vector<Vector3> value);
    const std::vector<int32_t>& triangles() const { return triangles_; }  // three vertex indices per triangle
    void triangles(std::vector<int32_t> value);
    bool convex() const { return convex_; }
    void convex(bool value);

    void SetMesh(std::vector<Vector3> newVertices, std::vector<int32_t> newTriangles);
    // The surface of a height grid: `widthCount` samples along x by
    // `depthCount` along z, `spacing` metres apart, centred on the object,
    // heights[z * widthCount + x] in metres. Cells split along the diagonal
    // from (x + 1, z) to (x, z + 1), as TerrainCollider does.
    void SetHeightfield(int32_t widthCount, int32_t depthCount, float spacing, const std::vector<float>& heights);

    void DescribeShape(ShapeKey& key) const override;
    std::unique_ptr<ColliderShape> BuildShape(const ShapeKey& key) const override;

protected:
    void LocalBox(const Vector3& scale, Vector3& localCenter, Vector3& halfExtents) const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int32_t> triangles_;
    bool convex_ = false;
};

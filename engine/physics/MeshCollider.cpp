/*
 * Holds a mesh as plain vertex and index lists and turns it into a Bullet shape on request. The
 * setters and the height grid builder only store data and end in ShapeChanged; PhysicsWorld later
 * has DescribeShape fill a key and calls BuildShape when it has no shape or the key differs from
 * the one it holds. BuildShape yields a convex hull or a triangle mesh, or null when nothing
 * usable is left.
 */
#include "engine/physics/MeshCollider.h"

#include <string>

#include "engine/physics/ColliderRegistration.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/ShapeKey.h"
#include "engine/physics/ShapeMath.h"

// Writes go through the same setters as calls from code. Vertices and triangles arrive one after
// the other, so indices may for a while point past the vertices; BuildShape drops such triangles.
template <>
const bool ComponentTable<MeshCollider>::registered = ColliderRegistration<MeshCollider>("MeshCollider")
                            .Property<std::vector<Vector3>>(
                                "vertices", [](const MeshCollider& c) { return c.vertices(); },
                                [](MeshCollider& c, std::vector<Vector3> v) { c.vertices(std::move(v)); })
                            .Property<std::vector<int32_t>>(
                                "triangles", [](const MeshCollider& c) { return c.triangles(); },
                                [](MeshCollider& c, std::vector<int32_t> v) { c.triangles(std::move(v)); })
                            .Property<bool>(
                                "convex", [](const MeshCollider& c) { return c.convex(); },
                                [](MeshCollider& c, bool v) { c.convex(v); })
                            .Commit();

void MeshCollider::vertices(std::vector<Vector3> value) {
    vertices_ = std::move(value);
    ShapeChanged();
}

void MeshCollider::triangles(std::vector<int32_t> value) {
    triangles_ = std::move(value);
    ShapeChanged();
}

void MeshCollider::convex(bool value) {
    if (value == convex_) return;
    convex_ = value;
    ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int32_t> newTriangles) {
    vertices_ = std::move(newVertices);
    triangles_ = std::move(newTriangles);
    ShapeChanged();
}

// A grid that does not fit its heights still reaches SetMesh, with empty lists, so the previous
// mesh is cleared rather than kept.
void MeshCollider::SetHeightfield(int32_t widthCount, int32_t depthCount, float spacing,
                                  const std::vector<float>& heights) {
    std::vector<Vector3> v;
    std::vector<int32_t> t;
    const bool fits = widthCount >= 2 && depthCount >= 2 &&
                      heights.size() == static_cast<std::size_t>(widthCount) * static_cast<std::size_t>(depthCount);
    if (!fits) {
        WarnOnce("MeshCollider heightfield needs at least 2 x 2 samples and widthCount * depthCount heights");
    } else {
        // Half the grid's span to the negative side centres it: 3 samples 2 m apart start at x =
        // -2 and end at 2.
        const float x0 = -0.5f * spacing * static_cast<float>(widthCount - 1);
        const float z0 = -0.5f * spacing * static_cast<float>(depthCount - 1);
        v.reserve(heights.size());
        for (int32_t z = 0; z < depthCount; ++z)
            for (int32_t x = 0; x < widthCount; ++x)
                v.emplace_back(x0 + spacing * static_cast<float>(x), heights[static_cast<std::size_t>(z * widthCount + x)],
                               z0 + spacing * static_cast<float>(z));
        t.reserve(static_cast<std::size_t>((widthCount - 1) * (depthCount - 1) * 6));
        for (int32_t z = 0; z + 1 < depthCount; ++z)
            for (int32_t x = 0; x + 1 < widthCount; ++x) {
                const int32_t a = z * widthCount + x, b = a + 1, c = a + widthCount, d = c + 1;
                // With widthCount 3, the first cell has a = 0, b = 1, c = 3, d = 4 and gives the
                // triangles (0, 1, 3) and (1, 4, 3), which share the edge b-c.
                t.insert(t.end(), {a, b, c, b, d, c});
            }
    }
    SetMesh(std::move(v), std::move(t));
}

void MeshCollider::DescribeShape(ShapeKey& key) const {
    key.kind = 4;
    key.center = center();
    // Or-ed, so a hull asked for by the caller stays even when the collider's own flag is off.
    key.convex = key.convex || convex_;
}

std::unique_ptr<ColliderShape> MeshCollider::BuildShape(const ShapeKey& key) const {
    if (vertices_.empty()) return nullptr;
    auto out = std::make_unique<ColliderShape>();
    out->vertices.reserve(vertices_.size() * 3);
    Vector3 lo(INFINITY), hi(-INFINITY);
    for (const Vector3& v : vertices_) {
        // The scale is built into the points, while the centre is not: it travels in the key and
        // is added when the shape is placed.
        const Vector3 s = v * key.scale;
        if (!ShapeMath::Finite(s)) {
            WarnOnce("MeshCollider has a vertex that is not a number; the mesh is left out of the physics world");
            return nullptr;
        }
        out->vertices.insert(out->vertices.end(), {s.x, s.y, s.z});
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    // A flat mesh has no thickness on one axis; the floor keeps its volume, here that of the
    // bounding box, above zero for weighing it against other colliders.
    const Vector3 extent = glm::max(hi - lo, Vector3(ShapeMath::kMinExtent));
    out->volume = extent.x * extent.y * extent.z;

    if (key.convex) {
        out->shape = std::make_unique<btConvexHullShape>(out->vertices.data(), static_cast<int>(vertices_.size()),
                                                         static_cast<int>(3 * sizeof(btScalar)));
        return out;
    }

    const int32_t n = static_cast<int32_t>(vertices_.size());
    // Starts with the indices left over after the last whole triangle: 7 indices with one bad
    // triangle count 1 + 3 = 4 dropped.
    std::size_t dropped = triangles_.size() % 3;
    out->indices.reserve(triangles_.size());
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const int32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            dropped += 3;
            continue;
        }
        out->indices.insert(out->indices.end(), {a, b, c});
    }
    if (dropped > 0)
        WarnOnce("MeshCollider: " + std::to_string(dropped) +
                 " triangle indices are out of range or incomplete and were left out");
    if (out->indices.empty()) return nullptr;
    // Bullet's vertex array and the mesh shape on top of it keep pointers without copying, so the
    // lists and the array live in the same ColliderShape as the shape.
    out->mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(out->indices.size() / 3), out->indices.data(), static_cast<int>(3 * sizeof(int)), n,
        out->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    out->shape = std::make_unique<btBvhTriangleMeshShape>(out->mesh.get(), true);
    return out;
}

void MeshCollider::LocalBox(const Vector3& scale, Vector3& localCenter, Vector3& halfExtents) const {
    if (vertices_.empty()) {
        localCenter = center() * scale;
        halfExtents = Vector3(0);
        return;
    }
    // Taking the extremes after scaling keeps the half extents positive under a mirroring scale: x
    // from 0 to 2 at scale -1 gives -2 to 0, centre -1, half extent 1.
    Vector3 lo(INFINITY), hi(-INFINITY);
    for (const Vector3& v : vertices_) {
        lo = glm::min(lo, v * scale);
        hi = glm::max(hi, v * scale);
    }
    localCenter = center() * scale + (lo + hi) * 0.5f;
    halfExtents = (hi - lo) * 0.5f;
}

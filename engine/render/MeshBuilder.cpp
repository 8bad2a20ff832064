/*
 * Turns corners into flat-shaded faces appended to the borrowed mesh. The Facing variants first
 * put the corners in the order whose normal points outward; those for triangles and quads then
 * hand over to AddTriangle and AddQuad. A face without area adds neither vertices nor indices.
 */
#include "engine/render/MeshBuilder.h"

Vector3 MeshBuilder::FaceNormal(const Vector3& a, const Vector3& b, const Vector3& c) {
    // Only truly collapsed triangles have no normal: a millimetre-sized mesh
    // has cross products far below Vec3::Normalized's cut-off.
    const Vector3 n = Vec3::Cross(b - a, c - a);
    // The cut-off applies to the squared length: legs of 0.001 give a cross product of 1e-6 and a
    // square of 1e-12, still far above 1e-30.
    const float length2 = Vec3::Dot(n, n);
    return length2 > 1e-30f ? n / std::sqrt(length2) : Vec3::zero;
}

uint32_t MeshBuilder::AddVertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
    mesh_.vertices.push_back({p, n, color, uv});
    return static_cast<uint32_t>(mesh_.vertices.size() - 1);
}

void MeshBuilder::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector2& ua,
                              const Vector2& ub, const Vector2& uc) {
    const Vector3 n = FaceNormal(a, b, c);
    if (n == Vec3::zero) return;
    const uint32_t i = AddVertex(a, n, ua);
    AddVertex(b, n, ub);
    AddVertex(c, n, uc);
    mesh_.indices.insert(mesh_.indices.end(), {i, i + 1, i + 2});
}

void MeshBuilder::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                          const Vector2& ua, const Vector2& ub, const Vector2& uc, const Vector2& ud) {
    Vector3 n = FaceNormal(a, b, c);
    // When b coincides with a or c the first triangle is flat, so the other half supplies the
    // normal that all four vertices share.
    if (n == Vec3::zero) n = FaceNormal(a, c, d);
    if (n == Vec3::zero) return;
    const uint32_t i = AddVertex(a, n, ua);
    AddVertex(b, n, ub);
    AddVertex(c, n, uc);
    AddVertex(d, n, ud);
    // Degenerate halves (a quad collapsed to a triangle at a pole) are skipped.
    if (FaceNormal(a, b, c) != Vec3::zero) mesh_.indices.insert(mesh_.indices.end(), {i, i + 1, i + 2});
    if (FaceNormal(a, c, d) != Vec3::zero) mesh_.indices.insert(mesh_.indices.end(), {i, i + 2, i + 3});
}

void MeshBuilder::AddTriangleFacing(Vector3 a, Vector3 b, Vector3 c, const Vector3& outward) {
    // Swapping two corners reverses the winding and so negates the normal; a dot product of zero
    // keeps the order given.
    if (Vec3::Dot(Vec3::Cross(b - a, c - a), outward) < 0) std::swap(b, c);
    AddTriangle(a, b, c);
}

void MeshBuilder::AddQuadFacing(Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Vector3& outward, Vector2 ua,
                                Vector2 ub, Vector2 uc, Vector2 ud) {
    // Newell's normal stays right when one corner coincides with another.
    const Vector3 newell = Vec3::Cross(a, b) + Vec3::Cross(b, c) + Vec3::Cross(c, d) + Vec3::Cross(d, a);
    if (Vec3::Dot(newell, outward) < 0) {
        // Exchanging b and d turns a-b-c-d into a-d-c-b, the same outline run backwards, and the
        // texture coordinates move with their corners.
        std::swap(b, d);
        std::swap(ub, ud);
    }
    AddQuad(a, b, c, d, ua, ub, uc, ud);
}

void MeshBuilder::AddPolygonFacing(std::vector<Vector3> corners, const Vector3& outward) {
    if (corners.size() < 3) return;
    Vector3 newell{0, 0, 0};
    for (std::size_t i = 0; i < corners.size(); ++i)
        newell += Vec3::Cross(corners[i], corners[(i + 1) % corners.size()]);
    if (Vec3::Dot(newell, outward) < 0) std::reverse(corners.begin(), corners.end());
    const float length2 = Vec3::Dot(newell, newell);
    if (length2 <= 1e-30f) return;
    // The sum was taken before the corners were reversed, so it needs the same sign flip to agree
    // with their new order.
    const Vector3 n = newell / std::sqrt(length2) * (Vec3::Dot(newell, outward) < 0 ? -1.0f : 1.0f);
    const uint32_t first = static_cast<uint32_t>(mesh_.vertices.size());
    for (const Vector3& p : corners) AddVertex(p, n, {0, 0});
    // Five corners give (0,1,2), (0,2,3) and (0,3,4), counted from first.
    for (uint32_t i = 1; i + 1 < corners.size(); ++i)
        mesh_.indices.insert(mesh_.indices.end(), {first, first + i, first + i + 1});
}

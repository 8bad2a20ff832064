#pragma once
// Appends flat-shaded faces to a MeshData. Corners are given clockwise as
// seen from the front (outside) of the face.

#include <vector>

#include "engine/render/MeshData.h"

class MeshBuilder {
public:
    explicit MeshBuilder(MeshData& mesh) : mesh_(mesh) {}

    Vector4 color{1, 1, 1, 1};  // colour of the faces added from now on

    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector2& ua = {0, 0},
                     const Vector2& ub = {0, 0}, const Vector2& uc = {0, 0});
    // A planar quad a-b-c-d (clockwise); four shared vertices, two triangles.
    // A quad whose first triangle has no area falls back to its second.
    void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                 const Vector2& ua = {0, 0}, const Vector2& ub = {1, 0}, const Vector2& uc = {1, 1},
                 const Vector2& ud = {0, 1});

    // The same, ordered so that the front faces `outward` (any vector on the
    // outer side of the face, such as centroid minus the solid's centre).
    void AddTriangleFacing(Vector3 a, Vector3 b, Vector3 c, const Vector3& outward);
    void AddQuadFacing(Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Vector3& outward, Vector2 ua = {0, 0},
                       Vector2 ub = {1, 0}, Vector2 uc = {1, 1}, Vector2 ud = {0, 1});
    // A planar convex polygon with shared vertices, as a fan from its first corner.
    void AddPolygonFacing(std::vector<Vector3> corners, const Vector3& outward);

    // The face normal of a clockwise triangle; zero when it has no area.
    static Vector3 FaceNormal(const Vector3& a, const Vector3& b, const Vector3& c);

private:
    uint32_t AddVertex(const Vector3& p, const Vector3& n, const Vector2& uv);
    MeshData& mesh_;
};

/*
 * Centres the bounding sphere on the middle of the vertices' axis-aligned box and reaches to the
 * farthest vertex; an empty mesh gets a zero sphere.
 */
#include "engine/render/MeshData.h"

void MeshData::ComputeBounds() {
    if (vertices.empty()) {
        boundsCenter = Vec3::zero;
        boundsRadius = 0;
        return;
    }
    Vector3 lo = vertices[0].position, hi = lo;
    for (const auto& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    boundsCenter = (lo + hi) * 0.5f;
    float r2 = 0;
    for (const auto& v : vertices) r2 = std::max(r2, Vec3::SqrMagnitude(v.position - boundsCenter));
    boundsRadius = std::sqrt(r2);
}

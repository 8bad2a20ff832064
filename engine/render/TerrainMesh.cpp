#include "engine/render/TerrainMesh.h"

#include "engine/render/MeshBuilder.h"

Color TerrainMesh::BandColor(const Bands& b, float f, float normalY) {
    if (f >= b.snowLevel) return b.snowColor;
    if (f >= b.rockLevel || (normalY < b.steepSlope && f >= b.sandLevel)) return b.rockColor;
    if (f >= b.sandLevel) return b.grassColor;
    return b.sandColor;
}

MeshData TerrainMesh::Build(const TerrainHeights& t, float top, const Bands& bands) {
    MeshData m;
    if (!t.valid()) return m;
    const int32_t n = t.resolution;
    m.vertices.reserve(static_cast<std::size_t>((n - 1) * (n - 1)) * 6);
    m.indices.reserve(static_cast<std::size_t>((n - 1) * (n - 1)) * 6);
    MeshBuilder b(m);
    const float cell = t.cellSize(), origin = -t.size * 0.5f;
    const float scale = top > 0 ? 1.0f / top : 0.0f;
    auto p = [&](int32_t x, int32_t z) {
        return Vector3{origin + static_cast<float>(x) * cell, t.At(x, z), origin + static_cast<float>(z) * cell};
    };
    auto face = [&](const Vector3& a, const Vector3& c, const Vector3& d) {
        const Vector3 normal = MeshBuilder::FaceNormal(a, c, d);
        const Color col = BandColor(bands, (a.y + c.y + d.y) / 3.0f * scale, std::fabs(normal.y));
        b.color = {col.r, col.g, col.b, col.a};
        b.AddTriangleFacing(a, c, d, Vec3::up);
    };
    for (int32_t z = 0; z + 1 < n; ++z) {
        for (int32_t x = 0; x + 1 < n; ++x) {
            face(p(x, z), p(x + 1, z), p(x, z + 1));
            face(p(x + 1, z), p(x + 1, z + 1), p(x, z + 1));
        }
    }
    m.ComputeBounds();
    return m;
}

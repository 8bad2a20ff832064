#include "engine/render/TerrainMesh.h"

#include <algorithm>

#include "engine/render/MeshBuilder.h"

namespace {
// Cells per side of a chunk, at most: small enough that the chunks out of
// view are a large share, large enough that the draws stay few.
constexpr int32_t kChunkCells = 20;
}  // namespace

Color TerrainMesh::BandColor(const Bands& b, float f, float normalY) {
    if (f >= b.snowLevel) return b.snowColor;
    if (f >= b.rockLevel || (normalY < b.steepSlope && f >= b.sandLevel)) return b.rockColor;
    if (f >= b.sandLevel) return b.grassColor;
    return b.sandColor;
}

// The grid's corners are shared: corner (x, z) is the last vertex of the
// first triangle of cell (x, z), and each cell has one more vertex, at its
// far corner, for its second triangle. That is n * n + (n - 1) * (n - 1)
// vertices instead of six per cell, which the driver's vertex cache turns
// into a third of the vertex shading.
MeshData TerrainMesh::Build(const TerrainHeights& t, float top, const Bands& bands) {
    MeshData m;
    if (!t.valid()) return m;
    const int32_t n = t.resolution, cells = n - 1;
    const float cell = t.cellSize(), origin = -t.size * 0.5f;
    const float scale = top > 0 ? 1.0f / top : 0.0f;
    auto p = [&](int32_t x, int32_t z) {
        return Vector3{origin + static_cast<float>(x) * cell, t.At(x, z), origin + static_cast<float>(z) * cell};
    };
    const auto corner = [n](int32_t x, int32_t z) { return static_cast<uint32_t>(z * n + x); };
    const uint32_t farCorners = static_cast<uint32_t>(n * n);
    const auto farCorner = [&](int32_t x, int32_t z) { return farCorners + static_cast<uint32_t>(z * cells + x); };

    m.vertices.resize(static_cast<std::size_t>(n) * n + static_cast<std::size_t>(cells) * cells);
    for (int32_t z = 0; z < n; ++z)
        for (int32_t x = 0; x < n; ++x) m.vertices[corner(x, z)] = {p(x, z), Vec3::up, {1, 1, 1, 1}, {0, 0}};
    // The triangle a-b-c (clockwise from above) drawn with `last` as its last
    // vertex, which takes the face's normal and band colour. `sum` is the
    // corners' height sum, added in the order the bands were first tuned with.
    auto face = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t last, float sum) {
        const Vector3 normal = MeshBuilder::FaceNormal(m.vertices[a].position, m.vertices[b].position,
                                                       m.vertices[c].position);
        if (normal == Vec3::zero) return;
        const Color col = BandColor(bands, sum / 3.0f * scale, std::fabs(normal.y));
        MeshData::Vertex& v = m.vertices[last];
        v.normal = normal;
        v.color = {col.r, col.g, col.b, col.a};
        // Rotated so that `last` comes last; the winding stays clockwise.
        if (last == a) m.indices.insert(m.indices.end(), {b, c, a});
        else if (last == b) m.indices.insert(m.indices.end(), {c, a, b});
        else m.indices.insert(m.indices.end(), {a, b, c});
    };

    m.indices.reserve(static_cast<std::size_t>(cells) * cells * 6);
    const int32_t chunks = (cells + kChunkCells - 1) / kChunkCells;
    for (int32_t cz = 0; cz < chunks; ++cz) {
        for (int32_t cx = 0; cx < chunks; ++cx) {
            const int32_t x0 = cells * cx / chunks, x1 = cells * (cx + 1) / chunks;
            const int32_t z0 = cells * cz / chunks, z1 = cells * (cz + 1) / chunks;
            MeshData::Part part;
            part.firstIndex = static_cast<uint32_t>(m.indices.size());
            for (int32_t z = z0; z < z1; ++z) {
                for (int32_t x = x0; x < x1; ++x) {
                    const uint32_t c00 = corner(x, z), c10 = corner(x + 1, z), c01 = corner(x, z + 1);
                    const uint32_t far = farCorner(x, z);
                    m.vertices[far].position = m.vertices[corner(x + 1, z + 1)].position;
                    const float h00 = m.vertices[c00].position.y, h10 = m.vertices[c10].position.y,
                                h01 = m.vertices[c01].position.y, h11 = m.vertices[far].position.y;
                    face(c00, c01, c10, c00, h00 + h10 + h01);
                    face(c10, c01, far, far, h10 + h11 + h01);
                }
            }
            part.indexCount = static_cast<uint32_t>(m.indices.size()) - part.firstIndex;
            if (part.indexCount == 0) continue;
            Vector3 lo = m.vertices[corner(x0, z0)].position, hi = lo;
            for (int32_t z = z0; z <= z1; ++z)
                for (int32_t x = x0; x <= x1; ++x) {
                    lo = glm::min(lo, m.vertices[corner(x, z)].position);
                    hi = glm::max(hi, m.vertices[corner(x, z)].position);
                }
            part.boundsCenter = (lo + hi) * 0.5f;
            float r2 = 0;
            for (int32_t z = z0; z <= z1; ++z)
                for (int32_t x = x0; x <= x1; ++x)
                    r2 = std::max(r2, Vec3::SqrMagnitude(m.vertices[corner(x, z)].position - part.boundsCenter));
            part.boundsRadius = std::sqrt(r2);
            m.parts.push_back(part);
        }
    }
    m.ComputeBounds();
    return m;
}

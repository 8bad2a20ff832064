/*
 * Checks that terrain heights agree wherever they are read: through the sampler, in the built mesh
 * and at world positions on the component. A height grid, written out by hand or generated from a
 * seed, is sampled directly or passed to the mesh builder, whose triangles are then compared with
 * the sampler and the band colours. The component test adds the path in front of that, from the
 * fields set on a component through data that is rebuilt when they change to a height in world
 * space. Each test builds its own grid or runtime, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/TerrainGenerator.h"
#include "engine/render/TerrainMesh.h"
#include "engine/render/TerrainRenderer.h"
#include "tests/support/LogCapture.h"

namespace {
// 3 x 3 samples over 4 m: cells of 2 m, corners at -2, 0, 2.
TerrainHeights Grid() {
    TerrainHeights t;
    t.resolution = 3;
    t.size = 4;
    // Rows run along x and follow each other along z, so the sample at column x, row z is
    // heights[z * 3 + x]. With 8 as the last height the grid would be a single plane, and a
    // sampler that split cells along the other diagonal would still pass; 10 bends the far cell.
    t.heights = {0, 1, 2,   //
                 3, 4, 5,   //
                 6, 7, 10};
    t.ComputeRange();
    return t;
}
}  // namespace

TEST(TerrainHeights, SamplesTheTriangulatedSurface) {
    const TerrainHeights t = Grid();
    struct Case {
        float x, z, expected;
        const char* what;
    };
    // The far cell has corners 4, 5, 7 and 10, so the 6 expected at (1, 1) also rules out a blend
    // of the four corners, which would give 6.5.
    const Case cases[] = {
        {-2, -2, 0, "sample (0, 0)"},
        {0, 0, 4, "sample (1, 1)"},
        {2, 2, 10, "sample (2, 2)"},
        {-1, -2, 0.5f, "along the first row"},
        {-2, -1, 1.5f, "along the first column"},
        // The cell's diagonal runs from (x + 1, z) to (x, z + 1): its midpoint
        // is the mean of those two corners, not of the other two.
        {1, 1, (5 + 7) / 2.0f, "centre of the far cell on the diagonal"},
        {-1.5f, -1.5f, 0 + 0.25f * 1 + 0.25f * 3, "near corner's triangle"},
        {1.5f, 1.5f, 10 - 0.25f * (10 - 7) - 0.25f * (10 - 5), "far corner's triangle"},
        {-9, -9, 0, "clamped outside"},
        {9, 0, 5, "clamped to the edge"},
    };
    for (const Case& c : cases) EXPECT_NEAR(t.SampleHeight(c.x, c.z), c.expected, 1e-5f) << c.what;
    EXPECT_FLOAT_EQ(t.minHeight, 0);
    EXPECT_FLOAT_EQ(t.maxHeight, 10);
    EXPECT_FLOAT_EQ(t.cellSize(), 2);
}

TEST(TerrainHeights, InvalidGridsSampleAsZero) {
    TerrainHeights t = Grid();
    // Eight heights no longer match a resolution of 3, which needs nine. The intact grid gives 4
    // at (0, 0), so a 0 there shows that the sampler refuses the grid instead of reading what is
    // left.
    t.heights.pop_back();
    EXPECT_FALSE(t.valid());
    EXPECT_EQ(t.SampleHeight(0, 0), 0);
    EXPECT_TRUE(TerrainMesh::Build(t, 10, {}).indices.empty());
}

TEST(TerrainMesh, SurfaceMatchesTheSamplerAndFacesUp) {
    const TerrainHeights t = TerrainGenerator::Generate(7, 9, 80, 20);
    const MeshData m = TerrainMesh::Build(t, 20, {});
    // Nine samples a side make 8 cells a side, each split into two triangles of three indices: 384
    // in all.
    ASSERT_EQ(m.indices.size(), static_cast<std::size_t>(8 * 8 * 2 * 3));
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Vector3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                      c = m.vertices[m.indices[i + 2]].position;
        // The centroid lies inside its triangle, at the mean of the corner heights. On an uneven
        // cell the sampler matches it only by splitting the cell along the same diagonal as the
        // mesh.
        const Vector3 centroid = (a + b + c) / 3.0f;
        EXPECT_NEAR(t.SampleHeight(centroid.x, centroid.z), centroid.y, 1e-3f) << "triangle " << i / 3;
        EXPECT_GT(MeshBuilder::FaceNormal(a, b, c).y, 0.0f);
    }
}

// The mesh shares corners between cells, so what matters is that each
// triangle's last vertex is its own and holds its face's normal and band,
// and that the chunks cover every triangle once, inside their bounds.
TEST(TerrainMesh, EachTriangleOwnsItsLastVertexAndTheChunksCoverItOnce) {
    const TerrainHeights t = TerrainGenerator::Generate(3, 45, 300, 60);  // 44 cells a side: 3 x 3 chunks
    const TerrainMesh::Bands bands;
    const MeshData m = TerrainMesh::Build(t, 60, bands);
    ASSERT_EQ(m.indices.size(), static_cast<std::size_t>(44 * 44 * 2 * 3));
    // 44 x 44 cells give 3872 triangles and 11616 indices. One last vertex per triangle needs at
    // least 3872 vertices, so the limit of 5808 leaves room for shared corners but fails a mesh
    // with three separate vertices for each triangle.
    EXPECT_LT(m.vertices.size(), m.indices.size() / 2);
    ASSERT_EQ(m.parts.size(), 9u);
    std::vector<int> lastOf(m.vertices.size(), 0);
    uint32_t next = 0;
    for (const MeshData::Part& part : m.parts) {
        // Each part has to begin where the one before it ended. Together with the total checked
        // after the loop, this rules out gaps and overlaps.
        EXPECT_EQ(part.firstIndex, next);
        next += part.indexCount;
        for (uint32_t i = part.firstIndex; i < part.firstIndex + part.indexCount; i += 3) {
            const MeshData::Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                                   &c = m.vertices[m.indices[i + 2]];
            for (const MeshData::Vertex* v : {&a, &b, &c})
                EXPECT_LE(Vec3::Magnitude(v->position - part.boundsCenter), part.boundsRadius * 1.0001f + 1e-4f);
            const Vector3 normal = MeshBuilder::FaceNormal(a.position, b.position, c.position);
            EXPECT_LT(Vec3::Magnitude(c.normal - normal), 1e-5f) << "triangle " << i / 3;
            // The band depends on the triangle's mean height as a fraction of the height scale, 60
            // here, and on how upright its normal is.
            const Color band = TerrainMesh::BandColor(bands, (a.position.y + b.position.y + c.position.y) / 3 / 60,
                                                      std::fabs(normal.y));
            EXPECT_NEAR(c.color.x, band.r, 1e-6f);
            EXPECT_NEAR(c.color.y, band.g, 1e-6f);
            EXPECT_NEAR(c.color.z, band.b, 1e-6f);
            ++lastOf[m.indices[i + 2]];
        }
    }
    EXPECT_EQ(next, m.indices.size());
    // A count of 2 would mean that two triangles end on one vertex, which could not hold a
    // separate normal and band for both.
    EXPECT_EQ(*std::max_element(lastOf.begin(), lastOf.end()), 1);
}

TEST(TerrainMesh, BandsByHeightAndSlope) {
    const TerrainMesh::Bands b;
    struct Case {
        float fraction, normalY;
        Color expected;
    };
    // In these cases slope decides only in the middle heights: a normal y of 0.3 turns grass to
    // rock at 0.3, but sand at 0.02 stays sand and snow at 0.9 stays snow. Level ground at 0.6 is
    // rock by height alone.
    const Case cases[] = {{0.0f, 1, b.sandColor},  {0.3f, 1, b.grassColor}, {0.3f, 0.3f, b.rockColor},
                          {0.02f, 0.3f, b.sandColor}, {0.6f, 1, b.rockColor}, {0.9f, 0.2f, b.snowColor}};
    for (const Case& c : cases)
        EXPECT_EQ(TerrainMesh::BandColor(b, c.fraction, c.normalY), c.expected) << c.fraction << " " << c.normalY;
}

TEST(TerrainGenerator, RepeatsForASeedAndStaysInRange) {
    const TerrainHeights a = TerrainGenerator::Generate(42, 33, 100, 25);
    const TerrainHeights b = TerrainGenerator::Generate(42, 33, 100, 25);
    const TerrainHeights c = TerrainGenerator::Generate(43, 33, 100, 25);
    ASSERT_TRUE(a.valid());
    EXPECT_EQ(a.heights, b.heights);
    EXPECT_NE(a.heights, c.heights);
    EXPECT_GE(a.minHeight, 0.0f);
    EXPECT_LE(a.maxHeight, 25.0f);
    // A generator that returned one constant height would pass the two range checks above, so some
    // relief is required as well.
    EXPECT_GT(a.maxHeight - a.minHeight, 2.0f) << "flat terrain";
    // A grid needs two samples a side to have a cell at all, so a resolution of 0 is raised to 2.
    EXPECT_EQ(TerrainGenerator::Generate(1, 0, 100, 1).resolution, 2);
}

TEST(TerrainRenderer, HeightsFromTheFieldOrTheGenerator) {
    Runtime rt;
    LogCapture log;
    const std::vector<std::string>& errors = log.errors;
    TerrainRenderer* custom = nullptr;
    TerrainRenderer* wrong = nullptr;
    rt.BuildScene("terrain", [&] {
        GameObject* a = GameObject::Create("Custom");
        custom = a->AddComponent<TerrainRenderer>();
        custom->resolution = 2;
        custom->size = 10;
        custom->heightScale = 8;
        custom->heights = {0, 0.5f, 1, 2};  // 2 is out of range: clamped to 1
        a->transform->position({100, 5, 0});
        a->transform->localScale({1, 2, 1});
        GameObject* b = GameObject::Create("Wrong");
        wrong = b->AddComponent<TerrainRenderer>();
        wrong->resolution = 5;
        wrong->heights = {1, 2, 3};
    });
    const TerrainHeights& h = custom->data();
    // The field holds fractions of heightScale, so 0.5 becomes 0.5 * 8 = 4 and the clamped last
    // value becomes 8.
    EXPECT_EQ(h.heights, (std::vector<float>{0, 4, 8, 8}));
    // World height: position 5 plus local height times the y scale of 2.
    EXPECT_NEAR(custom->SampleHeight({100 - 5, 50, -5}), 5 + 0, 1e-4f);
    // The object stands at x = 100, so 105 is local x 5, the edge of the 10 m grid. The query's
    // own y of -50 plays no part in the result of 13.
    EXPECT_NEAR(custom->SampleHeight({100 + 5, -50, -5}), 5 + 2 * 4, 1e-4f);
    EXPECT_NEAR(custom->SampleHeight({100 + 5, 0, 5}), 5 + 2 * 8, 1e-4f);

    const uint32_t version = custom->dataVersion();
    custom->data();
    EXPECT_EQ(custom->dataVersion(), version) << "rebuilt with nothing changed";
    custom->heightScale = 4;
    // Calling data() after the field has changed rebuilds the heights; the version compared on the
    // next line is read after that.
    EXPECT_FLOAT_EQ(custom->data().maxHeight, 4);
    EXPECT_GT(custom->dataVersion(), version);

    // Three heights cannot fill a 5 x 5 grid, so the component falls back to 25 generated ones and
    // logs a single error with the object's name and the count it was given.
    EXPECT_EQ(wrong->data().heights.size(), 25u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Wrong"), std::string::npos);
    EXPECT_NE(errors[0].find("3 heights"), std::string::npos);
    log.Stop();
}

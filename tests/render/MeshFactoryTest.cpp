/*
 * Builds a table of shapes and checks the results as geometry: vertex and index counts, outward
 * winding, unit normals, closed surfaces, sizes and clamped parameters. Cases() feeds the first
 * two tests, which pass each shape through MeshFactory::Build; the next two use chosen sizes and
 * out-of-range values. The last test turns to MeshLibrary, where equal shapes share an index and
 * separately added meshes can be replaced and released.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "engine/render/MeshFactory.h"
#include "engine/render/MeshLibrary.h"

namespace {
// The counts are exact and written as sums in Cases(), so each term can be matched to one part of
// a shape. A shape that isn't closed is left out of the shared-edge test, because its border edges
// have no partner.
struct ShapeCase {
    const char* name;
    MeshShape shape;
    std::size_t vertices, indices;
    bool closed;
    Vector3 centre;  // a point inside, for outward checks (torus: checked against its tube)
};

// Fields not set here keep MeshShape's defaults, so the inside points that Cases() gives for the
// cone and the wedge depend on those defaults.
MeshShape Shape(MeshKind kind, int segments = 8, int rings = 4) {
    MeshShape s;
    s.kind = kind;
    s.segments = segments;
    s.rings = rings;
    return s;
}

// Counts follow from flat shading, with 4 vertices and 6 indices for a quad and 3 of each for a
// triangle. The sphere with 8 segments and 4 rings has 2 polar rings of triangles (48 vertices)
// and 2 rings of quads (64), so 112 vertices and 48 + 96 = 144 indices. An 8-sided cap shares 8
// vertices among 8 - 2 = 6 triangles.
std::vector<ShapeCase> Cases() {
    MeshShape torus = Shape(MeshKind::Torus, 8, 4);
    torus.radius = 2;
    torus.tubeRadius = 0.5f;
    MeshShape capsule = Shape(MeshKind::Capsule, 8, 2);
    capsule.radius = 0.5f;
    capsule.height = 3;
    MeshShape box = Shape(MeshKind::Box);
    box.size = {2, 4, 6};
    return {
        {"box", box, 24, 36, true, {0, 0, 0}},
        {"sphere", Shape(MeshKind::Sphere, 8, 4), 2 * 8 * 3 + 2 * 8 * 4, 2 * 8 * 3 + 2 * 8 * 6, true, {0, 0, 0}},
        {"cylinder", Shape(MeshKind::Cylinder, 8), 8 * 4 + 2 * 8, 8 * 6 + 2 * 6 * 3, true, {0, 0, 0}},
        {"cone", Shape(MeshKind::Cone, 8), 8 * 3 + 8, 8 * 3 + 6 * 3, true, {0, -0.2f, 0}},
        {"torus", torus, 8 * 4 * 4, 8 * 4 * 6, true, {0, 0, 0}},
        {"capsule", capsule, 2 * (8 * 3 + 8 * 4) + 8 * 4, 2 * (8 * 3 + 8 * 6) + 8 * 6, true, {0, 0, 0}},
        {"plane", Shape(MeshKind::Plane), 4, 6, false, {0, -1, 0}},
        {"wedge", Shape(MeshKind::Wedge), 3 * 4 + 2 * 3, 3 * 6 + 2 * 3, true, {0, -0.2f, 0.2f}},
    };
}

using Key = std::tuple<long, long, long>;
// Rounds to 1/10000 of a unit so that corners computed by different faces compare equal as map
// keys despite small float differences: 0.50001 and 0.5 both give 5000.
Key Quantise(const Vector3& p) {
    return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
}
}  // namespace

TEST(MeshFactory, CountsWindingAndNormalsOfEveryShape) {
    for (const ShapeCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const MeshData m = MeshFactory::Build(c.shape);
        EXPECT_EQ(m.vertices.size(), c.vertices);
        // A wrong index count ends the test here, because the loop below reads three indices at a
        // time.
        ASSERT_EQ(m.indices.size(), c.indices);
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            const auto& a = m.vertices[m.indices[t]];
            const auto& b = m.vertices[m.indices[t + 1]];
            const auto& v = m.vertices[m.indices[t + 2]];
            const Vector3 wound = Vec3::Normalized(Vec3::Cross(b.position - a.position, v.position - a.position));
            // Flat shading: the three corners carry the normal their winding gives.
            for (const auto* corner : {&a, &b, &v}) {
                EXPECT_NEAR(Vec3::Magnitude(corner->normal), 1.0f, 1e-4f);
                // A dot product above 0.999 allows the stored normal to stray about 2.5 degrees
                // from the one the winding gives.
                EXPECT_GT(Vec3::Dot(corner->normal, wound), 0.999f) << "triangle " << t / 3;
            }
            const Vector3 centroid = (a.position + b.position + v.position) / 3.0f;
            Vector3 inside = c.centre;
            // The middle of a torus lies in its hole, not in its body. The centroid is therefore
            // flattened to z = 0 and pushed out to the ring radius, which gives the nearest point
            // on the tube's centre line.
            if (c.shape.kind == MeshKind::Torus)
                inside = Vec3::Normalized(Vector3{centroid.x, centroid.y, 0}) * c.shape.radius;
            // The plane has no inside; its reference point one unit below makes this check demand
            // that it faces +y.
            EXPECT_GT(Vec3::Dot(wound, centroid - inside), 0.0f) << "triangle " << t / 3 << " faces inward";
        }
    }
}

TEST(MeshFactory, ClosedShapesHaveEveryEdgeSharedByOppositeTriangles) {
    for (const ShapeCase& c : Cases()) {
        if (!c.closed) continue;
        SCOPED_TRACE(c.name);
        const MeshData m = MeshFactory::Build(c.shape);
        // Each directed edge once, and its reverse once: no holes, no flipped faces.
        std::map<std::pair<Key, Key>, int> edges;
        for (std::size_t t = 0; t < m.indices.size(); t += 3)
            for (int e = 0; e < 3; ++e) {
                // Edges are compared by position, not index, since flat-shaded neighbours have
                // vertices of their own and would share no index.
                const Key from = Quantise(m.vertices[m.indices[t + e]].position);
                const Key to = Quantise(m.vertices[m.indices[t + (e + 1) % 3]].position);
                ++edges[{from, to}];
            }
        // Neighbours wound the same way cross their common edge in opposite directions, so p to q
        // in one triangle needs q to p in the other.
        for (const auto& [edge, count] : edges) {
            EXPECT_EQ(count, 1);
            auto reverse = edges.find({edge.second, edge.first});
            EXPECT_TRUE(reverse != edges.end() && reverse->second == 1);
        }
    }
}

TEST(MeshFactory, SizesAndBounds) {
    const MeshData box = MeshFactory::Box({2, 4, 6});
    for (const auto& v : box.vertices) {
        EXPECT_FLOAT_EQ(std::fabs(v.position.x), 1);
        EXPECT_FLOAT_EQ(std::fabs(v.position.y), 2);
        EXPECT_FLOAT_EQ(std::fabs(v.position.z), 3);
    }
    // The farthest corner is (1, 2, 3), at a distance of sqrt(1 + 4 + 9).
    EXPECT_NEAR(box.boundsRadius, std::sqrt(14.0f), 1e-5f);

    const MeshData sphere = MeshFactory::Sphere(3, 12, 6);
    for (const auto& v : sphere.vertices) EXPECT_NEAR(Vec3::Magnitude(v.position), 3, 1e-4f);

    // The torus lies in the x-y plane with its hole along z.
    const MeshData torus = MeshFactory::Torus(4, 1, 16, 8);
    float maxZ = 0, maxR = 0;
    for (const auto& v : torus.vertices) {
        maxZ = std::max(maxZ, std::fabs(v.position.z));
        maxR = std::max(maxR, std::hypot(v.position.x, v.position.y));
    }
    // Such a small tolerance needs vertices right at the top and the outer edge of the tube; the
    // outer edge is at 4 + 1 = 5.
    EXPECT_NEAR(maxZ, 1, 1e-4f);
    EXPECT_NEAR(maxR, 5, 1e-4f);

    // The capsule spans its full height, caps included; never shorter than its width.
    for (auto [height, expected] : {std::pair{3.0f, 1.5f}, std::pair{0.2f, 0.5f}}) {
        // A height of 3 reaches up to 1.5. A height of 0.2 is less than the width of 1, so the
        // capsule becomes a sphere whose top is at the radius, 0.5.
        const MeshData capsule = MeshFactory::Capsule(0.5f, height, 8, 3);
        float top = 0;
        for (const auto& v : capsule.vertices) top = std::max(top, v.position.y);
        EXPECT_NEAR(top, expected, 1e-4f) << "height " << height;
    }

    // The wedge rises from nothing at -z to full height at +z.
    const MeshData wedge = MeshFactory::Wedge({1, 2, 4});
    for (const auto& v : wedge.vertices)
        if (v.position.y > 0.9f) {
            EXPECT_FLOAT_EQ(v.position.z, 2);
        }
}

TEST(MeshFactory, OutOfRangeParametersAreClampedNotFatal) {
    MeshShape s = Shape(MeshKind::Sphere, -5, 0);
    s.radius = -1;
    const MeshData m = MeshFactory::Build(s);
    EXPECT_FALSE(m.indices.empty());
    EXPECT_EQ(m.vertices.size(), static_cast<std::size_t>(2 * 3 * 3));  // 3 segments, 2 rings: poles only

    // Here one count is lowered and the other raised: 1000 segments become 256 and 2 rings become
    // 3, giving 256 * 3 quads of 4 vertices.
    MeshShape t = Shape(MeshKind::Torus, 1000, 2);
    t.radius = 1;
    t.tubeRadius = 5;  // thicker than the ring: clamped to it
    const MeshData torus = MeshFactory::Build(t);
    EXPECT_EQ(torus.vertices.size(), static_cast<std::size_t>(256 * 3 * 4));
}

TEST(MeshLibrary, SharesShapesAndTracksOwnedMeshes) {
    MeshLibrary lib;
    MeshShape a = Shape(MeshKind::Box), b = a;
    b.size.x = 2;
    const uint32_t ia = lib.Shape(a);
    EXPECT_EQ(lib.Shape(a), ia);
    EXPECT_NE(lib.Shape(b), ia);
    ASSERT_NE(lib.Get(ia), nullptr);
    EXPECT_EQ(lib.Get(ia)->indices.size(), 36u);
    // Values equal as numbers are one shape; a NaN still finds its own mesh.
    MeshShape negativeZero = a;
    // -0.0f equals 0.0f but has a different bit pattern, so comparing or hashing raw bytes would
    // wrongly make two shapes.
    negativeZero.height = -0.0f;
    a.height = 0.0f;
    EXPECT_EQ(lib.Shape(negativeZero), lib.Shape(a));
    MeshShape nan = a;
    // NaN is not equal even to itself. A lookup by plain == would add a new mesh at each call,
    // while the size check below allows one for both calls.
    nan.radius = std::numeric_limits<float>::quiet_NaN();
    const std::size_t before = lib.size();
    EXPECT_EQ(lib.Shape(nan), lib.Shape(nan));
    EXPECT_EQ(lib.size(), before + 1);

    const uint32_t owned = lib.Add(MeshFactory::Plane(1, 1));
    const uint32_t v1 = lib.version(owned);
    lib.Replace(owned, MeshFactory::Box({1, 1, 1}));
    // The index stays the same after Replace, so the version is what shows a holder of the index
    // that the contents changed.
    EXPECT_GT(lib.version(owned), v1);
    EXPECT_EQ(lib.Get(owned)->indices.size(), 36u);
    lib.Release(owned);
    EXPECT_EQ(lib.Get(owned), nullptr);
    // TakeReleased hands over the released indices and empties the list, so each release is
    // reported once.
    EXPECT_EQ(lib.TakeReleased(), std::vector<uint32_t>{owned});
    EXPECT_TRUE(lib.TakeReleased().empty());
    EXPECT_EQ(lib.Get(9999), nullptr);
}

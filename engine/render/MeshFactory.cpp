/*
 * Generates each shape by clamping its parameters, computing corners from sines, cosines or half
 * sizes, and passing them to a MeshBuilder with a vector that points out of the solid. The builder
 * settles the winding from that vector, so corners need only run round the face, in either
 * direction. Sphere and capsule share the latitude bands, cylinder and cone the flat caps. Every
 * shape ends in Finish, which must follow the last face because the bounds are taken from the
 * finished vertices.
 */
#include "engine/render/MeshFactory.h"

#include "engine/render/MeshBuilder.h"

namespace {
constexpr float kMinLength = 0.001f;

// Zero and negative lengths become 0.001, so no dimension collapses or turns the shape inside out.
float Length(float v) { return std::max(v, kMinLength); }
// The upper limit of 256 bounds the size of the mesh whatever a scene asks for.
int Count(int v, int lo) { return std::clamp(v, lo, 256); }

// Point on a circle of radius r in the x-z plane at step i of n.
Vector3 Around(float r, int i, int n, float y) {
    // The modulo makes step n reuse step 0's exact angle, so the last face meets the first without
    // a rounding gap. Step 0 lies on +z; with n = 4, step 1 lies on +x.
    const float a = 2.0f * Mathf::PI * static_cast<float>(i % n) / static_cast<float>(n);
    return {r * std::sin(a), y, r * std::cos(a)};
}

// Latitude band: y and ring radius at step j of a half-circle from the top.
void Latitude(float radius, int j, int rings, float& y, float& r) {
    // Step 0 is the top pole (y = radius, r = 0); with 8 rings, step 4 is the equator and step 8
    // the bottom pole.
    const float t = Mathf::PI * static_cast<float>(j) / static_cast<float>(rings);
    y = radius * std::cos(t);
    r = radius * std::sin(t);
}

// Sphere zone between two latitudes of `radius` centred at y = centreY.
void AddBand(MeshBuilder& b, float radius, float centreY, int segments, float y0, float r0, float y1, float r1,
             bool topPole, bool bottomPole) {
    const Vector3 centre{0, centreY, 0};
    for (int i = 0; i < segments; ++i) {
        const Vector3 a = Around(r0, i, segments, centreY + y0), bb = Around(r0, i + 1, segments, centreY + y0);
        const Vector3 c = Around(r1, i + 1, segments, centreY + y1), d = Around(r1, i, segments, centreY + y1);
        // The face's centroid seen from the sphere's centre, which for a capsule's cap is not the
        // origin.
        const Vector3 out = (a + bb + c + d) * 0.25f - centre;
        // At a pole one ring shrinks to a point, so two corners of the quad coincide and one
        // triangle is enough. The sine at the bottom pole is not exactly zero after rounding, so a
        // quad there could leave a sliver that the builder's area test lets through.
        if (topPole) b.AddTriangleFacing(a, c, d, out);
        else if (bottomPole) b.AddTriangleFacing(a, bb, c, out);
        else b.AddQuadFacing(a, bb, c, d, out);
    }
}

// The sign of facing picks the side: 1 for a lid seen from above, -1 for a base seen from below.
void AddCap(MeshBuilder& b, float r, float y, int segments, float facing) {
    std::vector<Vector3> ring;
    for (int i = 0; i < segments; ++i) ring.push_back(Around(r, i, segments, y));
    b.AddPolygonFacing(ring, {0, facing, 0});
}

MeshData Finish(MeshData m) {
    m.ComputeBounds();
    return m;
}
}  // namespace

MeshData MeshFactory::Build(const MeshShape& s) {
    switch (s.kind) {
        case MeshKind::Box: return Box(s.size);
        case MeshKind::Sphere: return Sphere(s.radius, s.segments, s.rings);
        case MeshKind::Cylinder: return Cylinder(s.radius, s.height, s.segments);
        case MeshKind::Cone: return Cone(s.radius, s.height, s.segments);
        case MeshKind::Torus: return Torus(s.radius, s.tubeRadius, s.segments, s.rings);
        case MeshKind::Capsule: return Capsule(s.radius, s.height, s.segments, s.rings);
        case MeshKind::Plane: return Plane(s.size.x, s.size.z);
        case MeshKind::Wedge: return Wedge(s.size);
    }
    // Reached only by a kind outside the enumerators, such as one cast from an integer; it is
    // drawn as a box.
    return Box(s.size);
}

MeshData MeshFactory::Box(const Vector3& size) {
    MeshData m;
    MeshBuilder b(m);
    const Vector3 h{Length(size.x) * 0.5f, Length(size.y) * 0.5f, Length(size.z) * 0.5f};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            Vector3 n{0, 0, 0}, u{0, 0, 0}, v{0, 0, 0};
            // n reaches the face's centre while u and v span it. For size (2, 4, 6), axis 0 and
            // sign 1 they are (1,0,0), (0,2,0) and (0,0,3), so the first corner is (1,-2,-3).
            n[axis] = sign * h[axis];
            u[(axis + 1) % 3] = h[(axis + 1) % 3];
            v[(axis + 2) % 3] = h[(axis + 2) % 3];
            b.AddQuadFacing(n - u - v, n + u - v, n + u + v, n - u + v, n);
        }
    }
    return Finish(std::move(m));
}

MeshData MeshFactory::Sphere(float radius, int segments, int rings) {
    MeshData m;
    MeshBuilder b(m);
    radius = Length(radius);
    segments = Count(segments, 3);
    // With a single ring both edges of the band would be poles and the sphere would have no area.
    rings = Count(rings, 2);
    for (int j = 0; j < rings; ++j) {
        float y0, r0, y1, r1;
        Latitude(radius, j, rings, y0, r0);
        Latitude(radius, j + 1, rings, y1, r1);
        AddBand(b, radius, 0, segments, y0, r0, y1, r1, j == 0, j == rings - 1);
    }
    return Finish(std::move(m));
}

MeshData MeshFactory::Cylinder(float radius, float height, int segments) {
    MeshData m;
    MeshBuilder b(m);
    radius = Length(radius);
    const float h = Length(height) * 0.5f;
    segments = Count(segments, 3);
    for (int i = 0; i < segments; ++i) {
        const Vector3 a = Around(radius, i, segments, -h), c = Around(radius, i + 1, segments, h);
        const Vector3 bb = Around(radius, i + 1, segments, -h), d = Around(radius, i, segments, h);
        // The sum of two neighbouring ring points aims at the middle of the side. It cannot vanish
        // with three or more segments; with two the points would be opposite and cancel.
        b.AddQuadFacing(a, bb, c, d, Vector3{a.x + c.x, 0, a.z + c.z});
    }
    AddCap(b, radius, h, segments, 1);
    AddCap(b, radius, -h, segments, -1);
    return Finish(std::move(m));
}

MeshData MeshFactory::Cone(float radius, float height, int segments) {
    MeshData m;
    MeshBuilder b(m);
    radius = Length(radius);
    const float h = Length(height) * 0.5f;
    segments = Count(segments, 3);
    const Vector3 apex{0, h, 0};
    for (int i = 0; i < segments; ++i) {
        const Vector3 a = Around(radius, i, segments, -h), c = Around(radius, i + 1, segments, -h);
        // The origin lies inside the cone, halfway up its axis, so the face's centroid itself
        // serves as the outward vector.
        b.AddTriangleFacing(a, c, apex, (a + c + apex) / 3.0f);
    }
    AddCap(b, radius, -h, segments, -1);
    return Finish(std::move(m));
}

MeshData MeshFactory::Torus(float radius, float tubeRadius, int segments, int sides) {
    MeshData m;
    MeshBuilder b(m);
    radius = Length(radius);
    // A tube wider than the ring would pass through the centre and overlap itself.
    tubeRadius = std::min(Length(tubeRadius), radius);
    segments = Count(segments, 3);
    sides = Count(sides, 3);
    // Ring in the x-y plane; u goes round the ring, v round the tube.
    auto centre = [&](int i) {
        const float u = 2.0f * Mathf::PI * static_cast<float>(i % segments) / static_cast<float>(segments);
        return Vector3{radius * std::cos(u), radius * std::sin(u), 0};
    };
    auto point = [&](int i, int j) {
        const Vector3 c = centre(i);
        const Vector3 outward = Vec3::Normalized(c);
        const float v = 2.0f * Mathf::PI * static_cast<float>(j % sides) / static_cast<float>(sides);
        // With radius 4, tubeRadius 0.5 and 8 sides, point(0, 0) is (4.5, 0, 0) on the outer rim
        // and point(0, 4) is about (3.5, 0, 0) on the inner one.
        return c + outward * (tubeRadius * std::cos(v)) + Vector3{0, 0, tubeRadius * std::sin(v)};
    };
    for (int i = 0; i < segments; ++i) {
        for (int j = 0; j < sides; ++j) {
            const Vector3 a = point(i, j), bb = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
            const Vector3 mid = (a + bb + c + d) * 0.25f;
            // Outward is measured from the tube's own centre line, since faces on the inner side
            // of the ring look towards the origin.
            const Vector3 tube = (centre(i) + centre(i + 1)) * 0.5f;
            b.AddQuadFacing(a, bb, c, d, mid - tube);
        }
    }
    return Finish(std::move(m));
}

MeshData MeshFactory::Capsule(float radius, float height, int segments, int rings) {
    MeshData m;
    MeshBuilder b(m);
    radius = Length(radius);
    // Height 2 and radius 0.5 give 0.5; a height of 1 or less gives 0, which leaves a plain
    // sphere.
    const float half = std::max(Length(height), 2.0f * radius) * 0.5f - radius;  // centre of each cap
    segments = Count(segments, 3);
    rings = Count(rings, 1);
    // Each cap is a quarter circle split into `rings` bands.
    for (int j = 0; j < rings; ++j) {
        float y0, r0, y1, r1;
        // Steps out of 2 * rings span a half circle, so the first `rings` of them stop exactly at
        // the equator.
        Latitude(radius, j, 2 * rings, y0, r0);
        Latitude(radius, j + 1, 2 * rings, y1, r1);
        AddBand(b, radius, half, segments, y0, r0, y1, r1, j == 0, false);
        // The lower cap mirrors the upper: heights change sign and the two rings trade places, so
        // the higher one still comes first and the pole is at the bottom.
        AddBand(b, radius, -half, segments, -y1, r1, -y0, r0, false, j == 0);
    }
    if (half > 0) {
        for (int i = 0; i < segments; ++i) {
            const Vector3 a = Around(radius, i, segments, -half), bb = Around(radius, i + 1, segments, -half);
            const Vector3 c = Around(radius, i + 1, segments, half), d = Around(radius, i, segments, half);
            b.AddQuadFacing(a, bb, c, d, Vector3{a.x + c.x, 0, a.z + c.z});
        }
    }
    return Finish(std::move(m));
}

MeshData MeshFactory::Plane(float width, float depth) {
    MeshData m;
    MeshBuilder b(m);
    const float x = Length(width) * 0.5f, z = Length(depth) * 0.5f;
    // The texture's first coordinate grows along x and its second along z.
    b.AddQuadFacing({-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, Vec3::up, {0, 0}, {0, 1}, {1, 1}, {1, 0});
    return Finish(std::move(m));
}

MeshData MeshFactory::Wedge(const Vector3& size) {
    MeshData m;
    MeshBuilder b(m);
    const Vector3 h{Length(size.x) * 0.5f, Length(size.y) * 0.5f, Length(size.z) * 0.5f};
    // The slope passes through the origin, so measuring from there would give it a zero outward
    // vector; from the centroid it gets (0, h.y / 3, -h.z / 3), up and to the front.
    const Vector3 centre{0, -h.y / 3.0f, h.z / 3.0f};  // centroid of the prism
    const Vector3 lf{-h.x, -h.y, -h.z}, rf{h.x, -h.y, -h.z};  // low front edge
    const Vector3 lb{-h.x, -h.y, h.z}, rb{h.x, -h.y, h.z};    // bottom back edge
    const Vector3 lt{-h.x, h.y, h.z}, rt{h.x, h.y, h.z};      // top back edge
    auto quad = [&](Vector3 a, Vector3 bb, Vector3 c, Vector3 d) {
        b.AddQuadFacing(a, bb, c, d, (a + bb + c + d) * 0.25f - centre);
    };
    quad(lf, rf, rb, lb);  // bottom
    quad(lb, rb, rt, lt);  // back
    quad(lf, rf, rt, lt);  // slope
    b.AddTriangleFacing(lf, lb, lt, {-1, 0, 0});
    b.AddTriangleFacing(rf, rb, rt, {1, 0, 0});
    return Finish(std::move(m));
}

#pragma once
// The parameters of a procedural mesh, as a scene file names them. Values
// out of range are clamped when the mesh is built (segments to 3..256,
// lengths to at least 0.001).

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/reflect/TypeRegistry.h"

enum class MeshKind { Box, Sphere, Cylinder, Cone, Torus, Capsule, Plane, Wedge };
REGISTER_ENUM(MeshKind, {MeshKind::Box, "box"}, {MeshKind::Sphere, "sphere"}, {MeshKind::Cylinder, "cylinder"},
              {MeshKind::Cone, "cone"}, {MeshKind::Torus, "torus"}, {MeshKind::Capsule, "capsule"},
              {MeshKind::Plane, "plane"}, {MeshKind::Wedge, "wedge"});

struct MeshShape {
    MeshKind kind = MeshKind::Box;
    Vector3 size{1, 1, 1};   // box, wedge (x, y, z) and plane (x, z), centred on the origin
    float radius = 0.5f;     // sphere, cylinder, cone (base), capsule; torus: centre of the ring to centre of the tube
    float tubeRadius = 0.1f; // torus
    float height = 2.0f;     // cylinder, cone, capsule (end to end), along y
    int32_t segments = 16;   // around the y axis (torus: around the ring)
    int32_t rings = 8;       // sphere and capsule latitude bands, torus tube sides

    bool operator==(const MeshShape&) const = default;
};

#pragma once
// Builds the procedural meshes of MeshShape. All are flat shaded, centred on
// the origin, y up:
//   box      size.x by size.y by size.z
//   sphere   radius; segments around y, rings from pole to pole
//   cylinder radius, height along y; segments sides
//   cone     base radius at -height/2, apex at +height/2
//   torus    in the x-y plane, its hole along z (a ring to fly through)
//   capsule  radius, height end to end (at least 2 * radius); rings per cap
//   plane    size.x by size.z at y = 0, facing up
//   wedge    size box whose top slopes up from -z (height 0) to +z (size.y)

#include "engine/render/MeshData.h"
#include "engine/render/MeshShape.h"

class MeshFactory {
public:
    static MeshData Build(const MeshShape& shape);

    static MeshData Box(const Vector3& size);
    static MeshData Sphere(float radius, int segments, int rings);
    static MeshData Cylinder(float radius, float height, int segments);
    static MeshData Cone(float radius, float height, int segments);
    static MeshData Torus(float radius, float tubeRadius, int segments, int sides);
    static MeshData Capsule(float radius, float height, int segments, int rings);
    static MeshData Plane(float width, float depth);
    static MeshData Wedge(const Vector3& size);
};

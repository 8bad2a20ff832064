#pragma once
// Triangles on the CPU side, ready to upload. Meshes are flat shaded: each
// face has its own vertices carrying the face normal, so nothing is
// interpolated across an edge.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

struct MeshData {
    struct Vertex {
        Vector3 position;
        Vector3 normal;  // unit length, the face's outward normal
        Vector4 color{1, 1, 1, 1};  // multiplies the material colour
        Vector2 uv;
    };

    std::vector<Vertex> vertices;
    // Three per triangle. A triangle's front is the side from which its
    // corners run clockwise; its normal is normalize(cross(b - a, c - a)).
    std::vector<uint32_t> indices;
    Vector3 boundsCenter{0, 0, 0};
    float boundsRadius = 0;  // sphere around every vertex

    void ComputeBounds();
};

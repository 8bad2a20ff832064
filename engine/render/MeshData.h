#pragma once
// Triangles on the CPU side, ready to upload. Meshes are flat shaded: a
// triangle takes its normal and colour from its last vertex (the shaders
// do not interpolate them), so a face's vertices may be shared with its
// neighbours as long as its last one is its own. Most meshes simply give
// each face its own vertices; terrains share their grid corners.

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
    // A run of `indices` culled and drawn on its own (a terrain's chunk).
    struct Part {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        Vector3 boundsCenter{0, 0, 0};
        float boundsRadius = 0;  // sphere around the part's vertices
    };

    std::vector<Vertex> vertices;
    // Three per triangle. A triangle's front is the side from which its
    // corners run clockwise; its normal is normalize(cross(b - a, c - a)).
    std::vector<uint32_t> indices;
    // Empty for a mesh drawn whole; else parts that cover `indices` between them.
    std::vector<Part> parts;
    Vector3 boundsCenter{0, 0, 0};
    float boundsRadius = 0;  // sphere around every vertex

    void ComputeBounds();
};

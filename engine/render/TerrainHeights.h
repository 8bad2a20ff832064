#pragma once
// A square height grid in the terrain object's local space, shared by the
// terrain's mesh and (through this plain struct) by the physics heightfield.
//
// Sample (x, z) sits at local position (-size/2 + x * cellSize(), heights[z *
// resolution + x], -size/2 + z * cellSize()): the grid is centred on the
// object. Each cell is split into two triangles along the diagonal from
// (x + 1, z) to (x, z + 1), the same split Bullet's btHeightfieldTerrainShape
// makes by default, so the drawn surface and the collision surface agree.

#include <cstdint>
#include <vector>

struct TerrainHeights {
    int32_t resolution = 0;      // samples per side (at least 2 when valid)
    float size = 0;              // side length in metres
    std::vector<float> heights;  // metres, resolution * resolution values, row by row along z
    float minHeight = 0;
    float maxHeight = 0;

    bool valid() const;
    float cellSize() const { return resolution > 1 ? size / static_cast<float>(resolution - 1) : 0.0f; }
    float At(int32_t x, int32_t z) const;  // clamped to the grid
    // Height of the triangulated surface at a local (x, z); edge heights outside.
    float SampleHeight(float localX, float localZ) const;
    void ComputeRange();
};

/*
 * Reads heights out of a square grid and records their range. SampleHeight turns a local position
 * into grid coordinates, picks a cell and interpolates over one of its two triangles, with At
 * fetching the corners. The range is stored rather than worked out on reading, so ComputeRange has
 * to run again after the heights change.
 */
#include "engine/render/TerrainHeights.h"

#include <algorithm>
#include <cmath>

bool TerrainHeights::valid() const {
    return resolution >= 2 && size > 0 &&
           heights.size() == static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution);
}

float TerrainHeights::At(int32_t x, int32_t z) const {
    if (!valid()) return 0.0f;
    x = std::clamp(x, 0, resolution - 1);
    z = std::clamp(z, 0, resolution - 1);
    return heights[static_cast<std::size_t>(z) * static_cast<std::size_t>(resolution) + static_cast<std::size_t>(x)];
}

float TerrainHeights::SampleHeight(float localX, float localZ) const {
    if (!valid()) return 0.0f;
    const float cell = cellSize();
    const float last = static_cast<float>(resolution - 1);
    const float gx = std::clamp((localX + size * 0.5f) / cell, 0.0f, last);
    const float gz = std::clamp((localZ + size * 0.5f) / cell, 0.0f, last);
    // Stopping at resolution - 2 leaves each cell a far neighbour: on the far edge of a 5-sample
    // grid, gx is 4, x is 3 and fx is 1.
    const int32_t x = std::min(static_cast<int32_t>(gx), resolution - 2);
    const int32_t z = std::min(static_cast<int32_t>(gz), resolution - 2);
    const float fx = gx - static_cast<float>(x), fz = gz - static_cast<float>(z);
    const float h00 = At(x, z), h10 = At(x + 1, z), h01 = At(x, z + 1), h11 = At(x + 1, z + 1);
    // The diagonal from (1, 0) to (0, 1) divides the cell where fx + fz == 1.
    if (fx + fz <= 1.0f) return h00 + (h10 - h00) * fx + (h01 - h00) * fz;
    return h11 + (h01 - h11) * (1.0f - fx) + (h10 - h11) * (1.0f - fz);
}

void TerrainHeights::ComputeRange() {
    if (heights.empty()) {
        minHeight = maxHeight = 0;
        return;
    }
    auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
    minHeight = *lo;
    maxHeight = *hi;
}

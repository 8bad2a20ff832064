#pragma once
// An 8-bit RGBA image, top row first.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
    // (x, y) from the top-left; black outside.
    Color At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return Color::black();
        const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
};

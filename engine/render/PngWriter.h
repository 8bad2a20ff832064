#pragma once
// Writes 8-bit RGB or RGBA PNG files (screenshots), with per-row filters
// chosen by the usual smallest-sum rule.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/PixelImage.h"

class PngWriter {
public:
    static std::vector<uint8_t> Encode(const PixelImage& image, bool withAlpha = false);
    // False with a message in `error` when the file cannot be written or the image is empty.
    static bool Write(const std::string& path, const PixelImage& image, bool withAlpha = false,
                      std::string* error = nullptr);
    static uint32_t Crc32(const uint8_t* data, std::size_t size, uint32_t crc = 0);
};

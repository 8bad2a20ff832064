#pragma once
// Writes 8-bit RGB or RGBA PNG files (screenshots) through libpng.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/PixelImage.h"

class PngWriter {
public:
    // The file's bytes; empty for an empty image.
    static std::vector<uint8_t> Encode(const PixelImage& image, bool withAlpha = false);
    // False with a message in `error` when the file cannot be written or the image is empty.
    static bool Write(const std::string& path, const PixelImage& image, bool withAlpha = false,
                      std::string* error = nullptr);
};

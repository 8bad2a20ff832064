#pragma once
// Reads PNG images (every colour type and bit depth of the standard, not
// interlaced) into 8-bit RGBA, for textures and UI sprites.

#include <cstdint>
#include <string>

#include "engine/render/PixelImage.h"

class PngReader {
public:
    // False with a message in `error` for missing, damaged or interlaced files.
    static bool Read(const std::string& path, PixelImage& out, std::string& error);
    static bool Decode(const uint8_t* data, std::size_t size, PixelImage& out, std::string& error);
};

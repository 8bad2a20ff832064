#pragma once
// Reads PNG images through libpng (every colour type, bit depth and
// interlacing of the standard) into 8-bit RGBA, for textures and UI sprites.
// Colour-space chunks are ignored: pixels come out as stored.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/PixelImage.h"

class PngReader {
public:
    // False with a message in `error` for missing or damaged files.
    static bool Read(const std::string& path, PixelImage& out, std::string& error);
    static bool Decode(const uint8_t* data, std::size_t size, PixelImage& out, std::string& error);
    // The size from the header chunks alone, without decoding the pixels.
    static bool ReadSize(const std::string& path, int& width, int& height, std::string& error);
};

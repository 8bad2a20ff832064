#include "engine/render/PngReader.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/render/Inflater.h"
#include "engine/render/PngWriter.h"

namespace {
constexpr uint32_t kMaxSide = 16384;

uint32_t Be32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

struct Header {
    uint32_t width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    int channels() const {
        switch (colorType) {
            case 0: case 3: return 1;
            case 2: return 3;
            case 4: return 2;
            default: return 4;
        }
    }
};

bool ValidHeader(const Header& h, std::string& error) {
    const int d = h.depth;
    bool ok = false;
    switch (h.colorType) {
        case 0: ok = d == 1 || d == 2 || d == 4 || d == 8 || d == 16; break;
        case 3: ok = d == 1 || d == 2 || d == 4 || d == 8; break;
        case 2: case 4: case 6: ok = d == 8 || d == 16; break;
        default: break;
    }
    if (!ok) {
        error = "unknown colour type " + std::to_string(h.colorType) + " with depth " + std::to_string(d);
        return false;
    }
    if (h.width == 0 || h.height == 0 || h.width > kMaxSide || h.height > kMaxSide) {
        error = "image size " + std::to_string(h.width) + " x " + std::to_string(h.height) + " out of range";
        return false;
    }
    if (h.interlace != 0) {
        error = "interlaced images are not supported; save it without interlacing";
        return false;
    }
    return true;
}

uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>((pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c));
}

bool Unfilter(std::vector<uint8_t>& raw, std::size_t rowBytes, uint32_t rows, std::size_t bpp, std::string& error) {
    for (uint32_t y = 0; y < rows; ++y) {
        uint8_t* row = &raw[y * (rowBytes + 1)];
        const uint8_t* up = y > 0 ? row - (rowBytes + 1) + 1 : nullptr;
        const int type = row[0];
        uint8_t* px = row + 1;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const int a = i >= bpp ? px[i - bpp] : 0;
            const int b = up ? up[i] : 0;
            const int c = up && i >= bpp ? up[i - bpp] : 0;
            switch (type) {
                case 0: break;
                case 1: px[i] = static_cast<uint8_t>(px[i] + a); break;
                case 2: px[i] = static_cast<uint8_t>(px[i] + b); break;
                case 3: px[i] = static_cast<uint8_t>(px[i] + (a + b) / 2); break;
                case 4: px[i] = static_cast<uint8_t>(px[i] + Paeth(a, b, c)); break;
                default: error = "row " + std::to_string(y) + " has an unknown filter"; return false;
            }
        }
    }
    return true;
}
}  // namespace

bool PngReader::Read(const std::string& path, PixelImage& out, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot open '" + path + "'";
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    if (!Decode(bytes.data(), bytes.size(), out, error)) {
        error = "'" + path + "': " + error;
        return false;
    }
    return true;
}

bool PngReader::Decode(const uint8_t* data, std::size_t size, PixelImage& out, std::string& error) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || !std::equal(signature, signature + 8, data)) {
        error = "not a PNG file";
        return false;
    }
    Header h;
    std::vector<uint8_t> compressed;
    std::array<uint8_t, 256 * 4> palette{};
    for (std::size_t i = 0; i < 256; ++i) palette[i * 4 + 3] = 255;
    int paletteSize = 0;
    bool haveHeader = false, ended = false, colorKey = false;
    uint16_t key[3] = {0, 0, 0};
    std::size_t pos = 8;
    while (!ended) {
        if (pos + 12 > size) {
            error = "the file ends inside a chunk";
            return false;
        }
        const uint32_t length = Be32(data + pos);
        const std::string type(reinterpret_cast<const char*>(data + pos + 4), 4);
        if (length > size - pos - 12) {
            error = "chunk " + type + " runs past the end of the file";
            return false;
        }
        const uint8_t* body = data + pos + 8;
        if (PngWriter::Crc32(data + pos + 4, length + 4) != Be32(body + length)) {
            error = "chunk " + type + " is damaged (checksum)";
            return false;
        }
        if (type == "IHDR" && length >= 13) {
            h.width = Be32(body);
            h.height = Be32(body + 4);
            h.depth = body[8];
            h.colorType = body[9];
            h.interlace = body[12];
            if (!ValidHeader(h, error)) return false;
            haveHeader = true;
        } else if (type == "PLTE") {
            paletteSize = static_cast<int>(std::min<uint32_t>(length / 3, 256));
            for (int i = 0; i < paletteSize; ++i)
                for (int k = 0; k < 3; ++k) palette[static_cast<std::size_t>(i * 4 + k)] = body[i * 3 + k];
        } else if (type == "tRNS") {
            if (h.colorType == 3) {
                for (uint32_t i = 0; i < std::min<uint32_t>(length, 256); ++i) palette[i * 4 + 3] = body[i];
            } else if ((h.colorType == 0 && length >= 2) || (h.colorType == 2 && length >= 6)) {
                colorKey = true;
                for (int k = 0; k < (h.colorType == 0 ? 1 : 3); ++k)
                    key[k] = static_cast<uint16_t>(body[k * 2] << 8 | body[k * 2 + 1]);
            }
        } else if (type == "IDAT") {
            compressed.insert(compressed.end(), body, body + length);
        } else if (type == "IEND") {
            ended = true;
        }
        pos += 12 + length;
    }
    if (!haveHeader) {
        error = "the header chunk is missing";
        return false;
    }
    if (h.colorType == 3 && paletteSize == 0) {
        error = "a palette image without a palette";
        return false;
    }
    const std::size_t bitsPerPixel = static_cast<std::size_t>(h.depth) * static_cast<std::size_t>(h.channels());
    const std::size_t rowBytes = (static_cast<std::size_t>(h.width) * bitsPerPixel + 7) / 8;
    const std::size_t expected = (rowBytes + 1) * h.height;
    std::vector<uint8_t> raw;
    if (!Inflater::Zlib(compressed.data(), compressed.size(), raw, error, expected)) return false;
    if (raw.size() != expected) {
        error = "the image data is shorter than its header says";
        return false;
    }
    if (!Unfilter(raw, rowBytes, h.height, std::max<std::size_t>(1, bitsPerPixel / 8), error)) return false;

    PixelImage image;
    image.width = static_cast<int>(h.width);
    image.height = static_cast<int>(h.height);
    image.rgba.resize(static_cast<std::size_t>(h.width) * h.height * 4);
    const int maxValue = (1 << std::min(h.depth, 8)) - 1;
    for (uint32_t y = 0; y < h.height; ++y) {
        const uint8_t* row = &raw[y * (rowBytes + 1) + 1];
        // Sample `c` of pixel x at the image's depth; 16-bit samples keep their high byte.
        auto sample = [&](uint32_t x, int c) -> int {
            const std::size_t index = static_cast<std::size_t>(x) * static_cast<std::size_t>(h.channels()) + static_cast<std::size_t>(c);
            if (h.depth == 8) return row[index];
            if (h.depth == 16) return row[index * 2] << 8 | row[index * 2 + 1];
            const std::size_t bit = index * static_cast<std::size_t>(h.depth);
            return (row[bit / 8] >> (8 - h.depth - static_cast<int>(bit % 8))) & maxValue;
        };
        for (uint32_t x = 0; x < h.width; ++x) {
            uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * h.width + x) * 4];
            auto to8 = [&](int v) {
                return static_cast<uint8_t>(h.depth == 16 ? v >> 8 : h.depth == 8 ? v : v * 255 / maxValue);
            };
            switch (h.colorType) {
                case 3: {
                    const int index = sample(x, 0);
                    for (int k = 0; k < 4; ++k) p[k] = palette[static_cast<std::size_t>(index * 4 + k)];
                    break;
                }
                case 0: case 4: {
                    const int g = sample(x, 0);
                    p[0] = p[1] = p[2] = to8(g);
                    p[3] = h.colorType == 4 ? to8(sample(x, 1)) : (colorKey && g == key[0] ? 0 : 255);
                    break;
                }
                default: {
                    const int r = sample(x, 0), g = sample(x, 1), b = sample(x, 2);
                    p[0] = to8(r);
                    p[1] = to8(g);
                    p[2] = to8(b);
                    p[3] = h.colorType == 6 ? to8(sample(x, 3)) : (colorKey && r == key[0] && g == key[1] && b == key[2] ? 0 : 255);
                    break;
                }
            }
        }
    }
    out = std::move(image);
    return true;
}

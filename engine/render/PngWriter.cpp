#include "engine/render/PngWriter.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "engine/render/ZlibStream.h"

namespace {
const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& body) {
    Put32(out, static_cast<uint32_t>(body.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, PngWriter::Crc32(out.data() + start, out.size() - start));
}

uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Filter types 0..4 of one row; `up` is the previous raw row (zeros for the first).
void FilterRow(int type, const uint8_t* row, const uint8_t* up, std::size_t length, int bpp, uint8_t* out) {
    for (std::size_t i = 0; i < length; ++i) {
        const int a = i >= static_cast<std::size_t>(bpp) ? row[i - static_cast<std::size_t>(bpp)] : 0;
        const int b = up[i];
        const int c = i >= static_cast<std::size_t>(bpp) ? up[i - static_cast<std::size_t>(bpp)] : 0;
        int predicted = 0;
        switch (type) {
            case 1: predicted = a; break;
            case 2: predicted = b; break;
            case 3: predicted = (a + b) / 2; break;
            case 4: predicted = Paeth(a, b, c); break;
            default: break;
        }
        out[i] = static_cast<uint8_t>(row[i] - predicted);
    }
}
}  // namespace

uint32_t PngWriter::Crc32(const uint8_t* data, std::size_t size, uint32_t crc) {
    const auto& t = CrcTable();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = t[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::vector<uint8_t> PngWriter::Encode(const PixelImage& image, bool withAlpha) {
    if (image.empty() || image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) return {};
    const int bpp = withAlpha ? 4 : 3;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(bpp);
    std::vector<uint8_t> raw(rowBytes), up(rowBytes, 0), candidate(rowBytes), best(rowBytes);
    std::vector<uint8_t> filtered;
    filtered.reserve((rowBytes + 1) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* src = &image.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 4];
        for (int x = 0; x < image.width; ++x)
            for (int k = 0; k < bpp; ++k) raw[static_cast<std::size_t>(x * bpp + k)] = src[x * 4 + k];
        long bestScore = -1;
        int bestType = 0;
        for (int type = 0; type <= 4; ++type) {
            FilterRow(type, raw.data(), up.data(), rowBytes, bpp, candidate.data());
            long score = 0;
            for (uint8_t v : candidate) score += v < 128 ? v : 256 - v;
            if (bestScore < 0 || score < bestScore) {
                bestScore = score;
                bestType = type;
                best.swap(candidate);
            }
        }
        filtered.push_back(static_cast<uint8_t>(bestType));
        filtered.insert(filtered.end(), best.begin(), best.end());
        up.swap(raw);
        raw.resize(rowBytes);
    }

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(image.width));
    Put32(header, static_cast<uint32_t>(image.height));
    header.insert(header.end(), {8, static_cast<uint8_t>(withAlpha ? 6 : 2), 0, 0, 0});  // depth, colour type, deflate, filters, no interlace
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", ZlibStream::Compress(filtered.data(), filtered.size()));
    Chunk(out, "IEND", {});
    return out;
}

bool PngWriter::Write(const std::string& path, const PixelImage& image, bool withAlpha, std::string* error) {
    const std::vector<uint8_t> bytes = Encode(image, withAlpha);
    if (bytes.empty()) {
        if (error) *error = "no image to write";
        return false;
    }
    // Written beside the target and renamed, so a reader never sees half a file.
    const std::string temporary = path + ".tmp";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) {
        if (error) *error = "cannot open '" + path + "' for writing";
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        if (error) *error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

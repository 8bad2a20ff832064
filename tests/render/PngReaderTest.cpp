/*
 * Feeds PngReader four kinds of input: small PNGs assembled by hand, a file from another encoder,
 * the output of PngWriter, and damaged data. MakePng builds the small files from raw scanlines
 * through Chunk and Put32, with correct checksums, so a test decides exactly what is odd about a
 * file. Good files are compared pixel by pixel. For the table of bad ones, the reader must return
 * false, give a message with a known phrase and leave the image empty.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/render/PngReader.h"
#include "engine/render/PngWriter.h"
#include "tests/render/ForeignPng.h"

namespace {
// PNG numbers have the highest byte first: 0x01020304 is written as 1, 2, 3, 4.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    Put32(out, static_cast<uint32_t>(body.size()));
    // Taken after the length is written, because the CRC covers just the type and the body.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, static_cast<uint32_t>(crc32(0, &out[start], static_cast<uInt>(out.size() - start))));
}

// A PNG with the given header and raw scanlines (filter bytes included):
// files no encoder would write, down to the damaged ones.
std::vector<uint8_t> MakePng(uint32_t w, uint32_t h, uint8_t depth, uint8_t colorType, const std::vector<uint8_t>& rows,
                             const std::vector<std::pair<const char*, std::vector<uint8_t>>>& extra = {},
                             uint8_t interlace = 0) {
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, w);
    Put32(ihdr, h);
    ihdr.insert(ihdr.end(), {depth, colorType, 0, 0, interlace});
    Chunk(png, "IHDR", ihdr);
    // Extra chunks go between the header and the image data, where a palette and its transparency
    // have to be.
    for (const auto& [type, body] : extra) Chunk(png, type, body);
    std::vector<uint8_t> z(compressBound(static_cast<uLong>(rows.size())));
    uLongf packed = static_cast<uLongf>(z.size());
    // The rows are packed without comparing them to w and h, which is what lets the tests make
    // images with too little or too much data.
    EXPECT_EQ(compress(z.data(), &packed, rows.data(), static_cast<uLong>(rows.size())), Z_OK);
    // compressBound gives the worst case, so the unused tail is cut off; otherwise it would end up
    // in the IDAT chunk.
    z.resize(packed);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

std::vector<uint8_t> Pixel(const PixelImage& img, int x, int y) {
    const uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}
}  // namespace

TEST(PngReader, ReadsEveryColourTypeAndDepth) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        std::vector<std::vector<uint8_t>> pixels;  // the first row, left to right
    };
    // Each row starts with its filter byte. Small gray depths are stretched to 0..255: in 0x5F the
    // 4-bit samples 5 and 15 become 5 * 17 = 85 and 255. 16-bit samples keep their high byte, so
    // 0x1234 becomes 0x12, and the pixel equal to the colour key gets alpha 0. The palette byte
    // 0b00011000 holds the indices 0, 1, 2; tRNS lists two alphas, so entry 2 is opaque.
    const Case cases[] = {
        {"gray 1-bit", MakePng(3, 1, 1, 0, {0, 0b10100000}), {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}},
        {"gray 4-bit", MakePng(2, 1, 4, 0, {0, 0x5F}), {{85, 85, 85, 255}, {255, 255, 255, 255}}},
        {"gray 16-bit with colour key", MakePng(2, 1, 16, 0, {0, 0x12, 0x34, 0xAB, 0xCD}, {{"tRNS", {0x12, 0x34}}}),
         {{0x12, 0x12, 0x12, 0}, {0xAB, 0xAB, 0xAB, 255}}},
        {"gray and alpha", MakePng(1, 1, 8, 4, {0, 77, 99}), {{77, 77, 77, 99}}},
        {"palette 2-bit with alpha", MakePng(3, 1, 2, 3, {0, 0b00011000}, {{"PLTE", {10, 20, 30, 40, 50, 60, 70, 80, 90}}, {"tRNS", {255, 128}}}),
         {{10, 20, 30, 255}, {40, 50, 60, 128}, {70, 80, 90, 255}}},
        {"RGB 16-bit", MakePng(1, 1, 16, 2, {0, 1, 2, 3, 4, 5, 6}), {{1, 3, 5, 255}}},
        // Sub filter: each byte adds the one a pixel to its left.
        {"RGBA with the Sub filter", MakePng(2, 1, 8, 6, {1, 10, 20, 30, 40, 1, 1, 1, 1}), {{10, 20, 30, 40}, {11, 21, 31, 41}}},
        // Two pixels wide, one high: the first interlace pass holds pixel 0, the sixth pixel 1.
        {"interlaced RGB", MakePng(2, 1, 8, 2, {0, 1, 2, 3, 0, 4, 5, 6}, {}, 1), {{1, 2, 3, 255}, {4, 5, 6, 255}}},
        // Colour profiles are not applied, so a broken one costs nothing.
        {"RGB with a broken colour profile", MakePng(1, 1, 8, 2, {0, 1, 2, 3}, {{"iCCP", {'x', 0, 0, 1, 2, 3}}}), {{1, 2, 3, 255}}},
    };
    for (const Case& c : cases) {
        PixelImage img;
        std::string error;
        ASSERT_TRUE(PngReader::Decode(c.file.data(), c.file.size(), img, error)) << c.name << ": " << error;
        ASSERT_EQ(img.width, static_cast<int>(c.pixels.size())) << c.name;
        for (std::size_t x = 0; x < c.pixels.size(); ++x) EXPECT_EQ(Pixel(img, static_cast<int>(x), 0), c.pixels[x]) << c.name << " pixel " << x;
    }
}

TEST(PngReader, ReadsAnotherEncodersDynamicHuffmanFile) {
    PixelImage img;
    std::string error;
    ASSERT_TRUE(PngReader::Decode(kForeignPng, sizeof kForeignPng, img, error)) << error;
    ASSERT_EQ(img.width, kForeignPngWidth);
    ASSERT_EQ(img.height, kForeignPngHeight);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // The expected pixels come from a formula. At x = 5, y = 2 it gives 55 + 6 = 61, 25 +
            // 14 = 39, 58 and alpha 128, since every fifth column is half transparent.
            const std::vector<uint8_t> expected{static_cast<uint8_t>((x * 11 + y * 3) % 256), static_cast<uint8_t>((x * x + y * 7) % 256),
                                                static_cast<uint8_t>((y * 29) % 256), static_cast<uint8_t>(x % 5 ? 255 : 128)};
            ASSERT_EQ(Pixel(img, x, y), expected) << x << ", " << y;
        }
}

TEST(PngReader, ReadsWhatTheWriterWrites) {
    PixelImage img;
    img.width = 40;
    img.height = 30;
    for (int i = 0; i < 40 * 30; ++i)
        img.rgba.insert(img.rgba.end(), {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i / 40 * 8), static_cast<uint8_t>(i % 40), static_cast<uint8_t>(i)});
    for (bool alpha : {false, true}) {
        const std::vector<uint8_t> file = PngWriter::Encode(img, alpha);
        PixelImage back;
        std::string error;
        ASSERT_TRUE(PngReader::Decode(file.data(), file.size(), back, error)) << error;
        for (std::size_t i = 0; i < img.rgba.size(); ++i)
            ASSERT_EQ(back.rgba[i], (i % 4 == 3 && !alpha) ? 255 : img.rgba[i]) << "byte " << i;
    }
}

TEST(PngReader, DamagedFilesFailWithAMessage) {
    const std::vector<uint8_t> good = MakePng(2, 1, 8, 2, {0, 1, 2, 3, 4, 5, 6});
    std::vector<uint8_t> badCrc = good;
    // The header body starts at 8 + 4 + 4 = 16 with four bytes of width, so byte 20 is the first
    // byte of the height.
    badCrc[20] ^= 1;
    std::vector<uint8_t> badDataCrc = good;
    // IEND takes 12 bytes, so this changes the stored CRC of the IDAT chunk and not its data.
    badDataCrc[good.size() - 12 - 1] ^= 1;  // the last byte before the IEND chunk
    // The signature and the IHDR chunk take 8 + 25 = 33 bytes, so 40 bytes end inside the type of
    // the next chunk.
    const std::vector<uint8_t> cut(good.begin(), good.begin() + 40);
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* message;
    };
    // The short image needs 2 rows of 1 + 6 bytes, 14 in all, and gets 7; the long one needs 2 and
    // gets 4.
    const Case cases[] = {
        {"empty", {}, "not a PNG"},
        {"truncated", cut, "ends"},
        {"header checksum", badCrc, "IHDR: CRC error"},
        {"image data checksum", badDataCrc, "IDAT: CRC error"},
        {"bad colour type", MakePng(1, 1, 8, 5, {0, 1}), "color type"},
        {"short image data", MakePng(2, 2, 8, 2, {0, 1, 2, 3, 4, 5, 6}), "Not enough image data"},
        {"long image data", MakePng(1, 1, 8, 0, {0, 5, 0, 7}), "Too much image data"},
        {"bad filter", MakePng(1, 1, 8, 0, {9, 1}), "filter"},
        {"palette missing", MakePng(1, 1, 8, 3, {0, 0}), "Missing PLTE"},
    };
    for (const Case& c : cases) {
        PixelImage img;
        std::string error;
        EXPECT_FALSE(PngReader::Decode(c.file.data(), c.file.size(), img, error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        // A failed read must not leave a partly filled image for the caller to use.
        EXPECT_TRUE(img.empty()) << c.name;
    }
    PixelImage img;
    std::string error;
    {
        // The chunk's CRC is right but the stream's own checksum is not: any
        // change of the stream must be noticed.
        std::vector<uint8_t> body(good.begin() + 8 + 25 + 8, good.end() - 12 - 4);
        // The body was cut out without the chunk's length, type and CRC, so its last byte belongs
        // to the Adler-32 of the zlib stream.
        body.back() ^= 1;
        std::vector<uint8_t> file(good.begin(), good.begin() + 8 + 25);
        // Chunk computes a fresh CRC over the changed body, so just the stream's own checksum is
        // left to fail.
        Chunk(file, "IDAT", body);
        Chunk(file, "IEND", {});
        EXPECT_FALSE(PngReader::Decode(file.data(), file.size(), img, error));
        EXPECT_NE(error.find("incorrect data check"), std::string::npos) << error;
    }
    EXPECT_FALSE(PngReader::Read("/nonexistent-dir/sprite.png", img, error));
    // The message has to name the file that could not be opened.
    EXPECT_NE(error.find("/nonexistent-dir/sprite.png"), std::string::npos);
}

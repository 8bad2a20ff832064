/*
 * Writes generated images with PngWriter and reads them back with PngReader, so the two are tested
 * as a pair. Pattern makes the pixels, and the local Decode reports a failed read as a test
 * failure. Further tests change a bit of an encoded file, write to disk, and check that bad paths
 * and empty images are refused.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/PngReader.h"
#include "engine/render/PngWriter.h"

namespace {
PixelImage Pattern(int w, int h, int kind) {
    PixelImage img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    uint32_t noise = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            noise = noise * 1664525u + 1013904223u;
            switch (kind) {
                case 0:  // smooth gradients: filters matter
                    // The divisor is at least 1, so an image one pixel wide doesn't divide by
                    // zero. At width 37 the last column gets 36 * 255 / 36 = 255.
                    p[0] = static_cast<uint8_t>(x * 255 / std::max(w - 1, 1));
                    p[1] = static_cast<uint8_t>(y * 255 / std::max(h - 1, 1));
                    p[2] = static_cast<uint8_t>((x + y) & 255);
                    p[3] = static_cast<uint8_t>(255 - x);
                    break;
                case 1:  // noise: long literal runs
                    p[0] = static_cast<uint8_t>(noise >> 24);
                    p[1] = static_cast<uint8_t>(noise >> 16);
                    p[2] = static_cast<uint8_t>(noise >> 8);
                    p[3] = static_cast<uint8_t>(noise);
                    break;
                default:  // flat blocks: long matches, far distances
                    // A checkerboard of 16-pixel squares: x = 16, y = 0 gives 1 + 0, which is odd,
                    // so 200.
                    p[0] = (x / 16 + y / 16) % 2 ? 200 : 30;
                    p[1] = 90;
                    p[2] = static_cast<uint8_t>(y / 8);
                    p[3] = 255;
                    break;
            }
        }
    return img;
}

// A file that can't be opened gives an empty vector, which then fails to decode.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

PixelImage Decode(const std::vector<uint8_t>& file) {
    PixelImage image;
    std::string error;
    EXPECT_TRUE(PngReader::Decode(file.data(), file.size(), image, error)) << error;
    return image;
}
}  // namespace

TEST(PngWriter, EncodedImagesDecodeToTheSamePixels) {
    struct Case {
        int w, h, kind;
        bool alpha;
    };
    // From a single pixel up to 300 x 200, whose RGB rows hold 200 * 901 = 180200 bytes, far more
    // than the 32 KiB that a deflate match can reach back.
    const Case cases[] = {{1, 1, 0, false}, {37, 23, 0, true}, {37, 23, 0, false}, {64, 48, 1, true}, {300, 200, 2, false}};
    for (const Case& c : cases) {
        const PixelImage img = Pattern(c.w, c.h, c.kind);
        const std::vector<uint8_t> file = PngWriter::Encode(img, c.alpha);
        const PixelImage back = Decode(file);
        ASSERT_EQ(back.width, c.w);
        ASSERT_EQ(back.height, c.h);
        for (std::size_t i = 0; i < img.rgba.size(); ++i) {
            // Bytes 3, 7, 11 and so on are alpha, and read as 255 when the file was written
            // without it.
            const uint8_t expected = (i % 4 == 3 && !c.alpha) ? 255 : img.rgba[i];
            ASSERT_EQ(back.rgba[i], expected) << "byte " << i << " of " << c.w << "x" << c.h;
        }
    }
}

TEST(PngWriter, DamageInTheWrittenFileIsCaught) {
    std::vector<uint8_t> file = PngWriter::Encode(Pattern(8, 8, 0), false);
    file[file.size() / 2] ^= 0x10;
    PixelImage back;
    std::string error;
    EXPECT_FALSE(PngReader::Decode(file.data(), file.size(), back, error));
    EXPECT_FALSE(error.empty());
}

TEST(PngWriter, WritesAFileAndReportsUnwritablePaths) {
    const std::string path = testing::TempDir() + "render_png_writer.png";
    const PixelImage img = Pattern(16, 9, 2);
    std::string error;
    ASSERT_TRUE(PngWriter::Write(path, img, false, &error)) << error;
    // Compares decoded pixels, so the file on disk need not match a second encoding byte for byte.
    EXPECT_EQ(Decode(ReadFile(path)).rgba, Decode(PngWriter::Encode(img, false)).rgba);
    std::remove(path.c_str());

    EXPECT_FALSE(PngWriter::Write("/nonexistent-dir/x/y.png", img, false, &error));
    EXPECT_NE(error.find("/nonexistent-dir/x/y.png"), std::string::npos);
    // An image without pixels is an error for Write, even with a writable path, and gives no bytes
    // from Encode.
    EXPECT_FALSE(PngWriter::Write(path, PixelImage{}, false, &error));
    EXPECT_TRUE(PngWriter::Encode(PixelImage{}).empty());
}

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/PngWriter.h"
#include "engine/render/ZlibStream.h"
#include "tests/render/PngDecoder.h"

namespace {
PixelImage Pattern(int w, int h, int kind) {
    PixelImage img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    uint32_t noise = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            noise = noise * 1664525u + 1013904223u;
            switch (kind) {
                case 0:  // smooth gradients: filters matter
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
                    p[0] = (x / 16 + y / 16) % 2 ? 200 : 30;
                    p[1] = 90;
                    p[2] = static_cast<uint8_t>(y / 8);
                    p[3] = 255;
                    break;
            }
        }
    return img;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
}  // namespace

TEST(Checksums, KnownValues) {
    const std::string digits = "123456789";
    EXPECT_EQ(PngWriter::Crc32(reinterpret_cast<const uint8_t*>(digits.data()), digits.size()), 0xCBF43926u);
    const std::string word = "Wikipedia";
    EXPECT_EQ(ZlibStream::Adler32(reinterpret_cast<const uint8_t*>(word.data()), word.size()), 0x11E60398u);
    // Past the 5552-byte block where the sums are reduced.
    std::vector<uint8_t> big(20000, 0xFF);
    EXPECT_EQ(ZlibStream::Adler32(big.data(), big.size()), png_test::Adler(big));
}

TEST(ZlibStream, RoundTripsDataOfEveryShape) {
    std::vector<std::vector<uint8_t>> cases = {{}, {42}, std::vector<uint8_t>(70000, 7)};
    std::vector<uint8_t> text;
    for (int i = 0; i < 3000; ++i) text.push_back(static_cast<uint8_t>("propwash low-poly "[i % 18]));
    cases.push_back(text);
    std::vector<uint8_t> mixed;
    uint32_t s = 1;
    for (int i = 0; i < 100000; ++i) {
        s = s * 1103515245u + 12345u;
        mixed.push_back(i % 1000 < 500 ? static_cast<uint8_t>(s >> 16) : static_cast<uint8_t>(i % 7));
    }
    cases.push_back(mixed);
    for (const auto& data : cases) {
        const std::vector<uint8_t> z = ZlibStream::Compress(data.data(), data.size());
        ASSERT_GE(z.size(), 6u);
        EXPECT_EQ(((z[0] << 8) | z[1]) % 31, 0);
        std::vector<uint8_t> body(z.begin() + 2, z.end());
        png_test::Inflater inflater(body);
        EXPECT_EQ(inflater.Run(), data) << "size " << data.size();
        EXPECT_EQ(png_test::Be32(&z[2 + inflater.consumedBytes()]), png_test::Adler(data));
    }
    // Repetitive data must actually shrink.
    const auto& flat = cases[2];
    EXPECT_LT(ZlibStream::Compress(flat.data(), flat.size()).size(), flat.size() / 50);
}

TEST(PngWriter, EncodedImagesDecodeToTheSamePixels) {
    struct Case {
        int w, h, kind;
        bool alpha;
    };
    const Case cases[] = {{1, 1, 0, false}, {37, 23, 0, true}, {37, 23, 0, false}, {64, 48, 1, true}, {300, 200, 2, false}};
    for (const Case& c : cases) {
        const PixelImage img = Pattern(c.w, c.h, c.kind);
        const std::vector<uint8_t> file = PngWriter::Encode(img, c.alpha);
        PixelImage back;
        ASSERT_NO_THROW(back = png_test::Decode(file)) << c.w << "x" << c.h;
        ASSERT_EQ(back.width, c.w);
        ASSERT_EQ(back.height, c.h);
        for (std::size_t i = 0; i < img.rgba.size(); ++i) {
            const uint8_t expected = (i % 4 == 3 && !c.alpha) ? 255 : img.rgba[i];
            ASSERT_EQ(back.rgba[i], expected) << "byte " << i << " of " << c.w << "x" << c.h;
        }
    }
}

TEST(PngWriter, DamageIsCaughtByTheChunkCrc) {
    std::vector<uint8_t> file = PngWriter::Encode(Pattern(8, 8, 0), false);
    file[file.size() / 2] ^= 0x10;
    EXPECT_THROW(png_test::Decode(file), std::runtime_error);
}

TEST(PngWriter, WritesAFileAndReportsUnwritablePaths) {
    const std::string path = testing::TempDir() + "render_png_writer.png";
    const PixelImage img = Pattern(16, 9, 2);
    std::string error;
    ASSERT_TRUE(PngWriter::Write(path, img, false, &error)) << error;
    EXPECT_EQ(png_test::Decode(ReadFile(path)).rgba, png_test::Decode(PngWriter::Encode(img, false)).rgba);
    std::remove(path.c_str());

    EXPECT_FALSE(PngWriter::Write("/nonexistent-dir/x/y.png", img, false, &error));
    EXPECT_NE(error.find("/nonexistent-dir/x/y.png"), std::string::npos);
    EXPECT_FALSE(PngWriter::Write(path, PixelImage{}, false, &error));
    EXPECT_TRUE(PngWriter::Encode(PixelImage{}).empty());
}

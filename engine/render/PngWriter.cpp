#include "engine/render/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace {
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, std::size_t length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}
void OnFlush(png_structp) {}

// Between setjmp and the last libpng call this frame holds nothing with a
// destructor; `rows` point into the image, top row first.
bool EncodeInto(png_structp png, png_infop info, const PixelImage& image, bool withAlpha, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (!withAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);  // the rows hold RGBA; the file drops the A
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}
}  // namespace

std::vector<uint8_t> PngWriter::Encode(const PixelImage& image, bool withAlpha) {
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    if (image.empty() || image.rgba.size() < rowBytes * static_cast<std::size_t>(image.height)) return {};
    std::vector<uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    png_set_write_fn(png, &bytes, OnWrite, OnFlush);
    // libpng copies each row before filtering it, so the pixels are only read.
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = const_cast<png_bytep>(&image.rgba[y * rowBytes]);
    const bool ok = EncodeInto(png, info, image, withAlpha, rows.data());
    png_destroy_write_struct(&png, &info);
    if (!ok) return {};
    return bytes;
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

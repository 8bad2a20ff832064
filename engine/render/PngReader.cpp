#include "engine/render/PngReader.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
constexpr png_uint_32 kMaxSide = 16384;

// What libpng's callbacks reach. It lives in the caller's frame, outside the
// one that calls setjmp, so a longjmp skips no destructor and finds every
// value in memory.
struct Session {
    const uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
    std::string error;
    std::string warning;

    std::string Message() const { return warning.empty() ? error : error + " (" + warning + ")"; }
};

void OnError(png_structp png, png_const_charp message) {
    static_cast<Session*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

// Kept for the message of an error that follows: libpng names an invalid
// header field in a warning and then fails with "Invalid IHDR data".
void OnWarning(png_structp png, png_const_charp message) {
    Session* session = static_cast<Session*>(png_get_error_ptr(png));
    if (session->warning.empty()) session->warning = message;
}

void OnRead(png_structp png, png_bytep out, std::size_t length) {
    Session* session = static_cast<Session*>(png_get_io_ptr(png));
    if (length > session->size - session->pos) png_error(png, "the file ends early");
    std::memcpy(out, session->data + session->pos, length);
    session->pos += length;
}

void Configure(png_structp png) {
    png_set_user_limits(png, kMaxSide, kMaxSide);
    // A damaged compressed stream fails the image instead of passing with a warning.
    png_set_benign_errors(png, 0);
    // Nothing here applies colour spaces, so a doubtful ICC profile must not fail a sprite.
    static const png_byte kColourChunks[] = "cHRM\0gAMA\0iCCP\0sRGB";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kColourChunks, 4);
}

// Between setjmp and the last libpng call this frame holds nothing with a destructor.
bool ReadInto(png_structp png, png_infop info, PixelImage& image, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    Configure(png);
    png_read_info(png, info);
    png_set_expand(png);  // palette to RGB, gray below 8 bits to 8, tRNS to alpha
    png_set_strip_16(png);  // 16-bit samples keep their high byte
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);  // opaque where the file has no alpha
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{width} * 4) png_error(png, "rows are not 8-bit RGBA after conversion");
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgba.resize(std::size_t{width} * height * 4);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = &image.rgba[std::size_t{y} * width * 4];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

bool ReadHeader(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height) {
    if (setjmp(png_jmpbuf(png))) return false;
    Configure(png);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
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
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    Session session;
    session.data = data;
    session.size = size;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &session, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory for the PNG decoder";
        return false;
    }
    png_set_read_fn(png, &session, OnRead);
    PixelImage image;
    std::vector<png_bytep> rows;
    const bool ok = ReadInto(png, info, image, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        error = session.Message();
        return false;
    }
    out = std::move(image);
    return true;
}

bool PngReader::ReadSize(const std::string& path, int& width, int& height, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot open '" + path + "'";
        return false;
    }
    png_byte signature[8] = {};
    if (std::fread(signature, 1, sizeof signature, f) != sizeof signature || png_sig_cmp(signature, 0, 8) != 0) {
        std::fclose(f);
        error = "'" + path + "': not a PNG file";
        return false;
    }
    Session session;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &session, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::fclose(f);
        error = "out of memory for the PNG decoder";
        return false;
    }
    png_init_io(png, f);
    png_set_sig_bytes(png, 8);
    png_uint_32 w = 0, h = 0;
    const bool ok = ReadHeader(png, info, w, h);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    if (!ok) {
        error = "'" + path + "': " + session.Message();
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

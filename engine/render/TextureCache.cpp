#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/PngReader.h"
#include "engine/ui/SpriteRegistry.h"

namespace {
// The next smaller mipmap level of an RGBA image: each texel the mean of a
// 2 x 2 block, rounded (an odd last row or column is left out). Made here
// rather than with glGenerateMipmap, which a software driver carries out
// with draw calls whose shaders it first compiles: a pause of tens of
// milliseconds on the first textured mesh.
void HalveImage(const std::vector<uint8_t>& from, int width, int height, std::vector<uint8_t>& to) {
    const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
    to.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int px, int py) {
                    return static_cast<int>(from[(static_cast<std::size_t>(py) * width + px) * 4 + c]);
                };
                const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                to[(static_cast<std::size_t>(y) * w + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
}

GLuint Upload(int width, int height, const void* rgba, bool smooth) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (!smooth) return t;
    const auto* bytes = static_cast<const uint8_t*>(rgba);
    std::vector<uint8_t> level(bytes, bytes + static_cast<std::size_t>(width) * height * 4), next;
    for (int i = 1; width > 1 || height > 1; ++i) {
        HalveImage(level, width, height, next);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
        level.swap(next);
    }
    return t;
}
}  // namespace

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
    for (auto& [path, t] : textures_)
        if (t != white_) glDeleteTextures(1, &t);
    textures_.clear();
    if (white_) glDeleteTextures(1, &white_);
    white_ = 0;
}

GLuint TextureCache::White() {
    if (!white_) {
        const uint32_t pixel = 0xFFFFFFFFu;
        white_ = Upload(1, 1, &pixel, false);
    }
    return white_;
}

GLuint TextureCache::Get(const std::string& contentPath) {
    if (contentPath.empty()) return White();
    auto it = textures_.find(contentPath);
    if (it != textures_.end()) return it->second;
    const GLuint t = Load(contentPath);
    textures_.emplace(contentPath, t);
    return t;
}

GLuint TextureCache::Load(const std::string& contentPath) {
    // UI sprites and mesh textures share one content folder; the sprite
    // registry's is used when the renderer was given none.
    const std::string& root = contentDirectory_.empty() ? SpriteRegistry::contentRoot() : contentDirectory_;
    const std::string path = root.empty() ? contentPath : root + "/" + contentPath;
    const bool png = path.size() >= 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".png") == 0;
    PixelImage image;
    std::string error;
    if (png) {
        if (!PngReader::Read(path, image, error)) {
            Debug::LogError("texture '" + contentPath + "' cannot be read (" + error + "); drawing it white");
            return White();
        }
    } else if (!LoadBmp(path, image, error)) {
        Debug::LogError("texture '" + contentPath + "' cannot be read (" + error +
                        "); textures are .png or .bmp files; drawing it white");
        return White();
    }
    // Rows are stored top first, so uv (0, 0) is the image's top-left corner.
    return Upload(image.width, image.height, image.rgba.data(), true);
}

bool TextureCache::LoadBmp(const std::string& path, PixelImage& out, std::string& error) {
    SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
    if (!loaded) {
        error = SDL_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = "unusable pixel format";
        return false;
    }
    SDL_LockSurface(rgba);
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<std::size_t>(rgba->w) * 4 * static_cast<std::size_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y)
        SDL_memcpy(&out.rgba[static_cast<std::size_t>(y) * rgba->w * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                   static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

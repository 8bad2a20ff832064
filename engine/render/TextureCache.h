#pragma once
// GL textures loaded from content PNG files (our own reader) or BMP files
// (SDL2's), by content-relative path. A file that is missing or unreadable
// is reported once and drawn as plain white.

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "engine/render/PixelImage.h"

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void SetContentDirectory(std::string directory) { contentDirectory_ = std::move(directory); }
    // Must be called with the GL context current.
    GLuint White();
    GLuint Get(const std::string& contentPath);
    void Clear();

private:
    GLuint Load(const std::string& contentPath);
    static bool LoadBmp(const std::string& path, PixelImage& out, std::string& error);
    std::string contentDirectory_;
    std::unordered_map<std::string, GLuint> textures_;
    GLuint white_ = 0;
};

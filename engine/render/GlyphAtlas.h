#pragma once
// One single-channel texture holding every glyph the UI has drawn, at every
// pixel size and style, packed in shelves. When it fills up, glyphs that do
// not fit are skipped for that frame and the atlas starts afresh on the next.

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

class FontLibrary;

class GlyphAtlas {
public:
    struct Entry {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        int offsetX = 0, offsetY = 0;  // from the pen position and the line top, pixels
        int width = 0, height = 0;     // 0 for glyphs with no ink (spaces)
    };

    explicit GlyphAtlas(int size = 2048) : size_(size) {}
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    void Init();
    void BeginFrame();
    // Null when the glyph does not fit this frame or cannot be rasterised.
    const Entry* Get(FontLibrary& fonts, int style, int pixelSize, uint32_t codepoint);
    GLuint texture() const { return texture_; }

private:
    void Reset();
    int size_;
    GLuint texture_ = 0;
    int cursorX_ = 0, cursorY_ = 0, shelfHeight_ = 0;
    bool overflowed_ = false;
    std::unordered_map<uint64_t, Entry> entries_;
    std::vector<uint8_t> ink_;  // a new glyph's coverage on its way to the texture; its room is reused
};

/*
 * Rasterises a glyph with SDL_ttf the first time it is asked for, crops it to its inked pixels and
 * uploads those to a GL texture. Init has to run first, with a GL context current. Get then
 * answers from the entry map or places the glyph at the shelf cursor. A glyph without room only
 * sets a flag, which the next BeginFrame turns into a reset, so pointers returned by Get hold
 * until then.
 */
#include "engine/render/GlyphAtlas.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "engine/render/FontLibrary.h"

namespace {
constexpr int kPadding = 1;  // keeps linear filtering from bleeding between glyphs
}

GlyphAtlas::~GlyphAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

void GlyphAtlas::Init() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    std::vector<uint8_t> zeros(static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_), 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void GlyphAtlas::Reset() {
    entries_.clear();
    cursorX_ = cursorY_ = shelfHeight_ = 0;
    overflowed_ = false;
}

void GlyphAtlas::BeginFrame() {
    if (overflowed_) Reset();
}

const GlyphAtlas::Entry* GlyphAtlas::Get(FontLibrary& fonts, int style, int pixelSize, uint32_t codepoint) {
    // Codepoint from bit 32 up, style in bits 16 and 17, clamped size below: if the size stays 20,
    // 'A' in style 1 gives 65 << 32 | 65536 | 20.
    const uint64_t key = static_cast<uint64_t>(codepoint) << 32 | static_cast<uint64_t>(style & 3) << 16 |
                         static_cast<uint64_t>(FontLibrary::ClampSize(pixelSize));
    if (auto it = entries_.find(key); it != entries_.end()) return &it->second;
    TTF_Font* font = fonts.Font(style, pixelSize);
    if (!font) return nullptr;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) return nullptr;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return nullptr;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return nullptr;

    // The rasteriser's cell starts at the pen (or left of it for glyphs that
    // overhang) and at the line top; crop it to the ink.
    SDL_LockSurface(surface);
    auto alpha = [&](int x, int y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        return static_cast<uint8_t>(row[x] >> 24);
    };
    // The box starts inverted, so x1 stays -1 when no pixel has any alpha; such a glyph skips the
    // upload but is still cached with zero size.
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            if (alpha(x, y)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    Entry e;
    if (x1 >= 0) {
        e.width = x1 - x0 + 1;
        e.height = y1 - y0 + 1;
        // A negative minx means the cell begins left of the pen: with minx -2 and ink in column 0
        // the offset is -2.
        e.offsetX = std::min(0, minx) + x0;
        e.offsetY = y0;
        // Opens a new shelf below the tallest glyph of this one. At size 2048, cursor 2040 and
        // width 8, 2040 + 8 + 1 passes the edge. Earlier shelves are not revisited.
        if (cursorX_ + e.width + kPadding > size_) {
            cursorX_ = 0;
            cursorY_ += shelfHeight_ + kPadding;
            shelfHeight_ = 0;
        }
        if (cursorY_ + e.height + kPadding > size_ || e.width + kPadding > size_) {
            // Nothing is cached here, so the same glyph is tried again on its next request.
            overflowed_ = true;
            SDL_UnlockSurface(surface);
            SDL_FreeSurface(surface);
            return nullptr;
        }
        ink_.resize(static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height));
        for (int y = 0; y < e.height; ++y)
            for (int x = 0; x < e.width; ++x) ink_[static_cast<std::size_t>(y * e.width + x)] = alpha(x0 + x, y0 + y);
        glBindTexture(GL_TEXTURE_2D, texture_);
        // Rows of ink_ are tightly packed; the default alignment of 4 would misread widths that
        // are not multiples of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, cursorX_, cursorY_, e.width, e.height, GL_RED, GL_UNSIGNED_BYTE, ink_.data());
        const float s = static_cast<float>(size_);
        e.u0 = static_cast<float>(cursorX_) / s;
        e.v0 = static_cast<float>(cursorY_) / s;
        e.u1 = static_cast<float>(cursorX_ + e.width) / s;
        e.v1 = static_cast<float>(cursorY_ + e.height) / s;
        cursorX_ += e.width + kPadding;
        shelfHeight_ = std::max(shelfHeight_, e.height);
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return &entries_.emplace(key, e).first->second;
}

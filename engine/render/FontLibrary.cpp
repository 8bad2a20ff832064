/*
 * Opens each font once per style and clamped size and keeps it until destruction. The measuring
 * methods go through Font and still give a number when it returns null: the pixel size for
 * heights, 0 for widths. The pointers belong to the library, so callers must not close them.
 */
#include "engine/render/FontLibrary.h"

#include <algorithm>

#include "engine/core/Debug.h"

FontLibrary::FontLibrary(std::string regularPath, std::string boldPath)
    : regularPath_(std::move(regularPath)), boldPath_(std::move(boldPath)) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Debug::LogError(std::string("font rasteriser unavailable: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts are closed before TTF_Quit, and null entries, which record failed opens, are skipped.
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ttfReady_) TTF_Quit();
}

int FontLibrary::ClampSize(int pixelSize) { return std::clamp(pixelSize, 1, 512); }

TTF_Font* FontLibrary::Font(int style, int pixelSize) {
    if (!ttfReady_) return nullptr;
    // Only the bold and italic bits count, so 5 becomes 1 and shares the bold font's entry.
    style &= 3;
    pixelSize = ClampSize(pixelSize);
    const auto key = std::make_pair(style, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const bool bold = (style & kBold) != 0;
    TTF_Font* font = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixelSize);
    // A bold file that cannot be opened falls back to the regular one, which is then drawn at its
    // normal weight.
    if (!font && bold) font = TTF_OpenFont(regularPath_.c_str(), pixelSize);
    if (!font) {
        if (!reported_) Debug::LogError("UI font '" + regularPath_ + "' cannot be opened: " + TTF_GetError());
        reported_ = true;
    } else {
        // DejaVu has no separate italic face here; the rasteriser slants it.
        if (style & kItalic) TTF_SetFontStyle(font, TTF_STYLE_ITALIC);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    // Stored even when null, so a file that cannot be opened is not tried again for this key.
    fonts_[key] = font;
    return font;
}

int FontLibrary::LineSkip(int style, int pixelSize) {
    TTF_Font* f = Font(style, pixelSize);
    return f ? TTF_FontLineSkip(f) : ClampSize(pixelSize);
}

int FontLibrary::Ascent(int style, int pixelSize) {
    TTF_Font* f = Font(style, pixelSize);
    return f ? TTF_FontAscent(f) : ClampSize(pixelSize);
}

int FontLibrary::Advance(int style, int pixelSize, uint32_t codepoint) {
    TTF_Font* f = Font(style, pixelSize);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (!f || TTF_GlyphMetrics32(f, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) return 0;
    return advance;
}

int FontLibrary::Kerning(int style, int pixelSize, uint32_t previous, uint32_t codepoint) {
    TTF_Font* f = Font(style, pixelSize);
    // A previous of 0 stands for no preceding character and gives no kerning.
    return f && previous ? TTF_GetFontKerningSizeGlyphs32(f, previous, codepoint) : 0;
}

#pragma once
// The UI fonts (DejaVu Sans and Sans Bold) opened at each pixel size asked
// for, for metrics and glyph rasterising. Works without a display.

#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>

class FontLibrary {
public:
    enum Style : int { kNormal = 0, kBold = 1, kItalic = 2, kBoldItalic = 3 };

    FontLibrary(std::string regularPath, std::string boldPath);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Null (reported once) when the font file cannot be opened. Sizes are
    // clamped to 1..512 pixels.
    TTF_Font* Font(int style, int pixelSize);
    int LineSkip(int style, int pixelSize);
    int Ascent(int style, int pixelSize);
    int Advance(int style, int pixelSize, uint32_t codepoint);
    int Kerning(int style, int pixelSize, uint32_t previous, uint32_t codepoint);
    static int ClampSize(int pixelSize);

private:
    std::string regularPath_, boldPath_;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    bool ttfReady_ = false;
    bool reported_ = false;
};

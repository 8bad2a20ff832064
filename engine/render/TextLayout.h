#pragma once
// Places the characters of a UI text in its box: lines split at '\n' and
// wrapped at spaces to the box width, aligned in nine ways, with optional
// best fit and rich-text tags (<b>, <i>, <color=#rrggbb[aa]> or a colour
// name; other tags such as <size> are dropped). Pixels, y down from the
// box's top-left.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

class FontLibrary;

class TextLayout {
public:
    struct Params {
        std::string text;
        int pixelSize = 14;
        int style = 0;        // FontLibrary::Style
        int alignment = 0;    // row-major: 0 upper-left ... 4 middle-centre ... 8 lower-right
        float lineSpacing = 1;
        float width = 0;      // box, pixels; 0 or less: no wrapping
        float height = 0;
        bool richText = false;
        bool bestFit = false;
        int minSize = 10;     // pixels, with bestFit
        int maxSize = 40;
        bool operator==(const Params&) const = default;
    };
    struct Glyph {
        uint32_t codepoint;
        int style;
        float x;    // pen position
        float top;  // top of its line
        Color color;  // multiplies the text colour (white outside colour tags)
    };
    struct Result {
        std::vector<Glyph> glyphs;  // spaces and line breaks are left out
        int pixelSize = 0;          // the size used (best fit may shrink it)
        int lines = 0;
        float width = 0;            // widest line
        float height = 0;           // all lines
    };

    struct Char {
        uint32_t codepoint;
        int style;
        Color color;
    };
    struct Line {
        std::size_t begin = 0, end = 0;  // characters [begin, end)
        float width = 0;
    };
    // The lists a layout is worked out in. A caller that lays out texts every
    // frame keeps one, so that a changed text allocates nothing once the
    // lists have grown to its size.
    struct Workspace {
        std::vector<uint32_t> codepoints;
        std::vector<Char> chars;
        std::vector<Color> colors;  // the open colour tags
        std::vector<Line> lines;
    };

    static Result Layout(FontLibrary& fonts, const Params& params);
    // The same into `out`, whose glyph list is reused.
    static void Layout(FontLibrary& fonts, const Params& params, Result& out, Workspace& work);
    static std::vector<uint32_t> DecodeUtf8(const std::string& text);
    static void DecodeUtf8(const std::string& text, std::vector<uint32_t>& out);

    // The characters with their styles, tags removed (kept as text when rich text is off).
    static std::vector<Char> Parse(const std::string& text, int style, bool richText);
    // The same into work.chars.
    static void Parse(const std::string& text, int style, bool richText, Workspace& work);
};

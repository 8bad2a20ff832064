/*
 * Turns a UTF-8 string into positioned glyphs. Parse decodes the text and strips tags, leaving
 * characters that each carry a style and colour; Wrap measures them with the font and cuts them
 * into index ranges; Layout places those ranges in the box by alignment. With best fit, Layout
 * runs Wrap once per trial size before the final one. The lists passed between the steps live in a
 * Workspace, and each step clears what it fills, so one can be reused but not shared by two
 * layouts at once.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/render/FontLibrary.h"

namespace {
// Names must match exactly, in lower case. On failure `out` is left untouched and the caller picks
// the fallback.
bool ParseColor(const std::string& value, Color& out) {
    static const std::pair<const char*, Color> names[] = {
        {"white", {1, 1, 1}},        {"black", {0, 0, 0}},     {"red", {1, 0, 0}},
        {"green", {0, 0.5f, 0}},     {"lime", {0, 1, 0}},      {"blue", {0, 0, 1}},
        {"yellow", {1, 0.92f, 0.016f}}, {"orange", {1, 0.65f, 0}}, {"grey", {0.5f, 0.5f, 0.5f}},
        {"gray", {0.5f, 0.5f, 0.5f}}, {"cyan", {0, 1, 1}},      {"magenta", {1, 0, 1}}};
    for (const auto& [name, c] : names)
        if (value == name) return out = c, true;
    if (value.size() != 7 && value.size() != 9) return false;
    if (value[0] != '#') return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(value.c_str() + 1, &end, 16);
    if (*end != '\0') return false;
    // Six digits mean opaque: #ff8000 gives 1, about 0.5, 0 and alpha 1. With eight, the lowest
    // byte is the alpha.
    if (value.size() == 7) out = {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1};
    else out = {((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f};
    return true;
}

using Line = TextLayout::Line;

float Advance(FontLibrary& fonts, const std::vector<TextLayout::Char>& chars, std::size_t i, int size) {
    const uint32_t previous = i > 0 && chars[i - 1].style == chars[i].style ? chars[i - 1].codepoint : 0;
    return static_cast<float>(fonts.Advance(chars[i].style, size, chars[i].codepoint) +
                              fonts.Kerning(chars[i].style, size, previous, chars[i].codepoint));
}

// The lines into `lines`; returns the widest line's width.
float Wrap(FontLibrary& fonts, const std::vector<TextLayout::Char>& chars, int size, float maxWidth,
           std::vector<Line>& lines) {
    lines.clear();
    float widest = 0;
    Line line;
    std::size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0;
    // Closes the current line at `end` and starts another at `next`; the two differ when the
    // newline or space at the break belongs to neither line.
    auto finish = [&](std::size_t end, float width, std::size_t next) {
        line.end = end;
        line.width = width;
        lines.push_back(line);
        widest = std::max(widest, width);
        line = Line{next, next, 0};
        lastSpace = SIZE_MAX;
    };
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const uint32_t c = chars[i].codepoint;
        if (c == '\n') {
            finish(i, line.width, i + 1);
            continue;
        }
        const float advance = Advance(fonts, chars, i, size);
        if (c == ' ') {
            lastSpace = i;
            // Taken before the space is added, so a line broken here does not count its trailing
            // space.
            widthAtSpace = line.width;
        }
        // Spaces may overhang the edge, and a line takes at least one character, so a box narrower
        // than a glyph still moves forward.
        if (maxWidth > 0 && c != ' ' && line.width + advance > maxWidth && i > line.begin) {
            if (lastSpace != SIZE_MAX && lastSpace > line.begin) {
                // Break at the last space; the word carries over.
                const std::size_t next = lastSpace + 1;
                // With advances of 10 and a width of 45, "ab cd" breaks at d: the first line ends
                // at the space with width 20, and c is measured again to start the second at 10.
                // `next` is saved beforehand because finish resets lastSpace.
                finish(lastSpace, widthAtSpace, next);
                for (std::size_t k = next; k < i; ++k) line.width += Advance(fonts, chars, k, size);
            } else {
                finish(i, line.width, i);
            }
        }
        line.width += advance;
    }
    // Runs for empty text too, so there is at least one line.
    finish(chars.size(), line.width, chars.size());
    return widest;
}
}  // namespace

std::vector<uint32_t> TextLayout::DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    DecodeUtf8(text, out);
    return out;
}

void TextLayout::DecodeUtf8(const std::string& text, std::vector<uint32_t>& out) {
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<std::size_t>(extra) >= text.size())) {
            out.push_back(0xFFFD);  // a damaged sequence shows as the replacement mark
            ++i;
            continue;
        }
        // The mask drops the length bits of the lead byte: E2 82 AC starts as 2, becomes 82 and
        // ends as 20AC (all hex).
        uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((c >> 6) != 2) ok = false;
            cp = cp << 6 | (c & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a bad sequence only one byte is skipped, so a sound character right behind it is
        // still decoded.
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
}

std::vector<TextLayout::Char> TextLayout::Parse(const std::string& text, int style, bool richText) {
    Workspace work;
    Parse(text, style, richText, work);
    return std::move(work.chars);
}

void TextLayout::Parse(const std::string& text, int style, bool richText, Workspace& work) {
    DecodeUtf8(text, work.codepoints);
    const std::vector<uint32_t>& cps = work.codepoints;
    std::vector<Char>& out = work.chars;
    out.clear();
    out.reserve(cps.size());
    std::vector<Color>& colors = work.colors;
    // The white at the bottom is never popped, so colors.back() is valid even after stray closing
    // tags.
    colors.assign(1, Color::white());
    // Counts rather than flags, so closing an inner bold tag leaves the outer one in force.
    int bold = 0, italic = 0;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (richText && cps[i] == '<') {
            std::size_t close = i + 1;
            while (close < cps.size() && cps[close] != '>' && cps[close] != '<') ++close;
            if (close < cps.size() && cps[close] == '>') {
                std::string tag;
                for (std::size_t k = i + 1; k < close; ++k) tag += cps[k] < 128 ? static_cast<char>(cps[k]) : '?';
                bool known = true;
                if (tag == "b") ++bold;
                else if (tag == "/b") bold = std::max(0, bold - 1);
                else if (tag == "i") ++italic;
                else if (tag == "/i") italic = std::max(0, italic - 1);
                else if (tag.rfind("color=", 0) == 0) {
                    Color c;
                    std::string value = tag.substr(6);
                    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
                    // An unreadable colour pushes the current one again, so its closing tag still
                    // has its own entry to remove.
                    colors.push_back(ParseColor(value, c) ? c : colors.back());
                } else if (tag == "/color") {
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag.rfind("size=", 0) == 0 || tag == "/size") {
                } else {
                    // Unknown tags fall through, and their characters appear as ordinary text.
                    known = false;
                }
                if (known) {
                    i = close;
                    continue;
                }
            }
        }
        const int s = style | (bold > 0 ? FontLibrary::kBold : 0) | (italic > 0 ? FontLibrary::kItalic : 0);
        // Dropping the carriage return makes a CR LF pair count as one line break.
        if (cps[i] == '\r') continue;
        out.push_back({cps[i] == '\t' ? uint32_t(' ') : cps[i], s, colors.back()});
    }
}

TextLayout::Result TextLayout::Layout(FontLibrary& fonts, const Params& p) {
    Result r;
    Workspace work;
    Layout(fonts, p, r, work);
    return r;
}

void TextLayout::Layout(FontLibrary& fonts, const Params& p, Result& r, Workspace& work) {
    Parse(p.text, p.style, p.richText, work);
    const std::vector<Char>& chars = work.chars;
    int size = FontLibrary::ClampSize(p.pixelSize);
    auto lineHeight = [&](int s) { return static_cast<float>(fonts.LineSkip(p.style, s)) * p.lineSpacing; };
    if (p.bestFit) {
        const int lo = FontLibrary::ClampSize(std::min(p.minSize, p.maxSize));
        // Largest size that fits, by bisection: fitting shrinks with size.
        int good = lo, a = lo, b = FontLibrary::ClampSize(p.maxSize);
        // If no size fits, `good` stays at the lower limit. From 10 to 40 the first trial is 25,
        // and if it fits the next is 33.
        while (a <= b) {
            const int mid = (a + b) / 2;
            const float width = Wrap(fonts, chars, mid, p.width, work.lines);
            const bool fits =
                width <= p.width + 0.5f && lineHeight(mid) * static_cast<float>(work.lines.size()) <= p.height + 0.5f;
            if (fits) {
                good = mid;
                a = mid + 1;
            } else {
                b = mid - 1;
            }
        }
        size = good;
    }
    // The last trial may have been a size that did not fit, so the lines are made again for the
    // chosen one.
    const float widest = Wrap(fonts, chars, size, p.width, work.lines);

    r.glyphs.clear();
    r.pixelSize = size;
    r.lines = static_cast<int>(work.lines.size());
    r.width = widest;
    const float step = lineHeight(size);
    r.height = step * static_cast<float>(r.lines);
    // Alignment 5 gives column 2 and row 1: right-aligned, middle.
    const int column = std::clamp(p.alignment, 0, 8) % 3, row = std::clamp(p.alignment, 0, 8) / 3;
    const float top = row == 0 ? 0.0f : row == 1 ? (p.height - r.height) * 0.5f : p.height - r.height;
    for (int li = 0; li < r.lines; ++li) {
        const Line& line = work.lines[static_cast<std::size_t>(li)];
        float x = column == 0 ? 0.0f : column == 1 ? (p.width - line.width) * 0.5f : p.width - line.width;
        x = std::round(x);
        const float lineTop = std::round(top + step * static_cast<float>(li));
        for (std::size_t i = line.begin; i < line.end; ++i) {
            // Looking back stops at the line's start, so the first character is not kerned against
            // one on the line above.
            const uint32_t previous = i > line.begin && chars[i - 1].style == chars[i].style ? chars[i - 1].codepoint : 0;
            x += static_cast<float>(fonts.Kerning(chars[i].style, size, previous, chars[i].codepoint));
            if (chars[i].codepoint != ' ')
                r.glyphs.push_back({chars[i].codepoint, chars[i].style, x, lineTop, chars[i].color});
            x += static_cast<float>(fonts.Advance(chars[i].style, size, chars[i].codepoint));
        }
    }
}

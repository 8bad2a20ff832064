/*
 * Lays out short strings with real fonts and checks where the glyphs land, how lines break, which
 * size best fit picks and how markup and UTF-8 are decoded. The layout tests share a fixture that
 * holds the fonts and fills in the parameters, and they measure the glyphs and block size that
 * come back. The parsing test needs no font, so it runs even where the fixture skips.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/FontLibrary.h"
#include "engine/render/TextLayout.h"

namespace {
const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class TextLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        // A stream that failed to open converts to false. Skipping here keeps the test body from
        // running without glyphs to measure.
        if (!std::ifstream(kRegular)) GTEST_SKIP() << "DejaVu fonts not installed";
    }
    // alignment counts nine anchors row by row from the top left: alignment % 3 picks left, centre
    // or right and alignment / 3 picks top, middle or bottom, so 4 is the centre. A width of 0
    // turns wrapping off.
    TextLayout::Params Box(std::string text, int alignment, float w = 200, float h = 100) {
        TextLayout::Params p;
        p.text = std::move(text);
        p.pixelSize = 20;
        p.alignment = alignment;
        p.width = w;
        p.height = h;
        return p;
    }
    FontLibrary fonts{kRegular, kBold};
};

// Takes the last glyph's x plus its advance at the size actually used. It needs at least one
// glyph, and gives the block's right edge only for a single line.
float Right(FontLibrary& fonts, const TextLayout::Result& r) {
    const auto& g = r.glyphs.back();
    return g.x + static_cast<float>(fonts.Advance(g.style, r.pixelSize, g.codepoint));
}
}  // namespace

TEST_F(TextLayoutTest, NineAlignmentsPlaceTheBlockInTheBox) {
    for (int a = 0; a < 9; ++a) {
        SCOPED_TRACE(a);
        const TextLayout::Result r = TextLayout::Layout(fonts, Box("Loop", a));
        ASSERT_EQ(r.glyphs.size(), 4u);
        const float left = r.glyphs.front().x, right = Right(fonts, r);
        const float top = r.glyphs.front().top, bottom = top + r.height;
        switch (a % 3) {
            case 0: EXPECT_NEAR(left, 0, 0.01f); break;
            // Centred text has equal margins, so left must match 200 - right to within about a
            // pixel.
            case 1: EXPECT_NEAR(left, 200 - right, 1.01f); break;
            default: EXPECT_NEAR(right, 200, 1.01f); break;
        }
        switch (a / 3) {
            case 0: EXPECT_NEAR(top, 0, 0.01f); break;
            case 1: EXPECT_NEAR(top, 100 - bottom, 1.01f); break;
            default: EXPECT_NEAR(bottom, 100, 1.01f); break;
        }
    }
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksAtNewlines) {
    const TextLayout::Result one = TextLayout::Layout(fonts, Box("Fly through every ring", 0, 0, 100));
    EXPECT_EQ(one.lines, 1) << "no width, no wrapping";
    const TextLayout::Result wrapped = TextLayout::Layout(fonts, Box("Fly through every ring", 0, 90, 100));
    EXPECT_GE(wrapped.lines, 2);
    EXPECT_LE(wrapped.width, 90.0f);
    // Each line starts at a word: the first glyph of a new line is the first letter of a word.
    float lastTop = -1;
    // Collects the first character of each line, taking a change in top as the sign of a new one.
    // "Ft" shows that "through" moved down whole and that the space before it did not begin the
    // line.
    std::string starts;
    for (const auto& g : wrapped.glyphs)
        if (g.top != lastTop) {
            starts += static_cast<char>(g.codepoint);
            lastTop = g.top;
        }
    EXPECT_EQ(starts.substr(0, 2), "Ft");
    const TextLayout::Result lines = TextLayout::Layout(fonts, Box("A\nB\n\nC", 0));
    // The empty third line counts as a line, but neither it nor the newlines give a glyph. C is
    // therefore the third glyph and sits three line skips below A.
    EXPECT_EQ(lines.lines, 4);
    EXPECT_EQ(lines.glyphs.size(), 3u);
    EXPECT_NEAR(lines.glyphs[2].top - lines.glyphs[0].top, 3 * fonts.LineSkip(0, 20), 1.01f);
    // A word wider than the box is cut rather than overflowing.
    const TextLayout::Result cut = TextLayout::Layout(fonts, Box("WWWWWWWWWWWW", 0, 60, 100));
    EXPECT_GT(cut.lines, 1);
}

TEST_F(TextLayoutTest, BestFitShrinksUntilTheTextFits) {
    TextLayout::Params p = Box("Level complete", 4, 120, 30);
    p.bestFit = true;
    p.minSize = 8;
    p.maxSize = 60;
    const TextLayout::Result r = TextLayout::Layout(fonts, p);
    EXPECT_LT(r.pixelSize, 60);
    EXPECT_GE(r.pixelSize, 8);
    EXPECT_LE(r.width, 120.5f);
    EXPECT_LE(r.height, 30.5f);
    // One size up, with fitting off, the text must overflow in at least one direction. Without
    // this check a result of 8 would pass however much room was left.
    p.pixelSize = r.pixelSize + 1;
    p.bestFit = false;
    const TextLayout::Result bigger = TextLayout::Layout(fonts, p);
    EXPECT_TRUE(bigger.width > 120.5f || bigger.height > 30.5f) << "a larger size would also have fitted";
}

TEST(TextParse, RichTextTagsAndDamagedUtf8) {
    const auto plain = TextLayout::Parse("<b>x</b>", 0, false);
    EXPECT_EQ(plain.size(), 8u) << "tags are text when rich text is off";

    const auto rich = TextLayout::Parse("a<b>b</b><color=#ff000080>c</color><size=40>d</size><x>", 0, true);
    ASSERT_EQ(rich.size(), 7u);  // a b c d < x >
    EXPECT_EQ(rich[0].style, FontLibrary::kNormal);
    EXPECT_EQ(rich[1].style, FontLibrary::kBold);
    // The last two hex digits are alpha: 80 is 128 of 255. White on the next letter shows that the
    // closing tag restores the colour.
    EXPECT_EQ(rich[2].color, Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(rich[3].color, Color::white());
    EXPECT_EQ(rich[4].codepoint, uint32_t('<'));

    // C3 A9 decodes to U+00E9 and the four-byte sequence to U+1F6E9. The cut-off E2 82 gives one
    // replacement character per byte without swallowing the space after it, and the lone FF gives
    // one more.
    const auto cps = TextLayout::DecodeUtf8("\xC3\xA9t\xC3\xA9 \xF0\x9F\x9B\xA9 \xE2\x82 \xFF");
    EXPECT_EQ(cps, (std::vector<uint32_t>{0xE9, 't', 0xE9, ' ', 0x1F6E9, ' ', 0xFFFD, 0xFFFD, ' ', 0xFFFD}));
}

#pragma once
// A line or block of text drawn with the UI font (DejaVu). The renderer lays
// it out in the rectangle by alignment; with bestFit it shrinks the size
// (down to resizeTextMinSize) until the text fits.

#include <string>

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"

enum class TextAnchor : int32_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

enum class FontStyle : int32_t { Normal, Bold, Italic, BoldAndItalic };

REGISTER_ENUM(TextAnchor, {TextAnchor::UpperLeft, "UpperLeft"}, {TextAnchor::UpperCenter, "UpperCenter"},
              {TextAnchor::UpperRight, "UpperRight"}, {TextAnchor::MiddleLeft, "MiddleLeft"},
              {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
              {TextAnchor::LowerLeft, "LowerLeft"}, {TextAnchor::LowerCenter, "LowerCenter"},
              {TextAnchor::LowerRight, "LowerRight"});
REGISTER_ENUM(FontStyle, {FontStyle::Normal, "Normal"}, {FontStyle::Bold, "Bold"}, {FontStyle::Italic, "Italic"},
              {FontStyle::BoldAndItalic, "BoldAndItalic"});

class Text : public Graphic {
public:
    std::string text;
    TextAnchor alignment = TextAnchor::UpperLeft;
    int32_t fontSize = 14;          // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    bool bestFit = false;
    int32_t resizeTextMinSize = 10;
    int32_t resizeTextMaxSize = 40; // with bestFit the size used is at most this
    float lineSpacing = 1;          // multiple of the font's line height
    bool richText = false;          // <b>, <color=...> tags; the renderer may ignore them

    Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }
};

#pragma once
// One-call text and visibility effects for interface code, each one tween in
// game time with the engine's default ease and no loop. They keep no state:
// each tween carries what it needs and ends quietly when its text, image or
// object is destroyed.

#include <cstdint>
#include <string>

class GameObject;
class Image;
class Text;

class TweenWrapper {
public:
    // Reveals endVal a character at a time in 1 / speed seconds; speed 0 never reveals.
    // Characters are counted in UTF-16 code units, as the text's length is
    // on the phones the game comes from.
    static void TypeWriter(Text* textComponent, const std::string& endVal, int32_t speed);
    // Counts the text from startingVal to endVal in 1 / speed seconds.
    static void TypeWriter(Text* textComponent, int32_t endVal, int32_t startingVal, int32_t speed);
    // Shows (endVal true) or hides obj after duration seconds.
    static void Toggle(GameObject* obj, bool endVal, float duration);
    // Sets the alpha to startVal at once, then fades it to endVal over speed seconds.
    static void Fade(Image* imageComponent, float endVal, float startVal, int32_t speed);
    static void Fade(Text* textComponent, float endVal, float startVal, int32_t speed);

    // The first `units` UTF-16 code units of a UTF-8 string; a character cut
    // in half (a surrogate pair) is left out whole.
    static std::string Utf16Prefix(const std::string& utf8, int32_t units);
    static int32_t Utf16Length(const std::string& utf8);
};

#pragma once
// Interface helpers that read like methods of the widgets they act on.

#include <cstdint>

class Text;

class Extensions {
public:
    // Counts the text from startingVal to endVal over duration seconds of
    // real time (it keeps counting while the game is paused), ticking
    // FX::CoinAdd whenever more than 0.12 s have passed since the last tick.
    static void Increment(Text* textComponent, int32_t startingVal, int32_t endVal, float duration);
};

#pragma once
// The tints a Selectable gives its target graphic in each state.

#include "engine/core/Math.h"

struct ColorBlock {
    Color normalColor = Color::white();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
};

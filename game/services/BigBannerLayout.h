#pragma once
// Where the large banner goes: a third of the screen's width by half its
// height, centred vertically, a twentieth of the width in from the left or the
// right edge; in density-independent units (pixels x 160 / dpi).

#include "game/services/AdRect.h"
#include "game/services/BigBannerPosition.h"

class BigBannerLayout {
public:
    // A dpi of 0 or less counts as 160 (pixels and units alike).
    static AdRect For(BigBannerPosition position, float screenWidth, float screenHeight, float dpi);
    // Back to pixels, for drawing it.
    static AdRect ToPixels(const AdRect& units, float dpi);
};

/*
 * Places the large banner in pixels, then scales the rectangle to density-independent units, and
 * back again for drawing.
 */
#include "game/services/BigBannerLayout.h"

namespace {
float Density(float dpi) { return dpi > 0 ? dpi : 160.0f; }
}  // namespace

AdRect BigBannerLayout::For(BigBannerPosition position, float screenWidth, float screenHeight, float dpi) {
    // At 1920x1080 and 320 dpi the factor is 0.5: Right gives x = 1920 - 96 - 640 = 1184 pixels,
    // or 592 units.
    const float toUnits = 160.0f / Density(dpi);
    const float width = screenWidth / 3.0f;
    const float height = screenHeight / 2.0f;
    const float margin = screenWidth / 20.0f;
    const float x = position == BigBannerPosition::Left ? margin : screenWidth - margin - width;
    const float y = (screenHeight - height) / 2.0f;
    return {x * toUnits, y * toUnits, width * toUnits, height * toUnits};
}

AdRect BigBannerLayout::ToPixels(const AdRect& units, float dpi) {
    const float toPixels = Density(dpi) / 160.0f;
    return {units.x * toPixels, units.y * toPixels, units.width * toPixels, units.height * toPixels};
}

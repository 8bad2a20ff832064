#pragma once
// A rectangle of the screen handed to an ad service, from the top-left
// corner with y down. The unit is the caller's: the large banner is given in
// density-independent units (pixels x 160 / dpi), the native ad in pixels.

struct AdRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool operator==(const AdRect&) const = default;
};

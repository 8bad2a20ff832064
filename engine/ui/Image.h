#pragma once
// A sprite drawn in the rectangle, tinted by colour. Filled images show a
// part of the sprite by fillAmount: horizontally or vertically from
// fillOrigin, or as a pie (Radial90/180/360) from fillOrigin, clockwise by
// default.

#include <string>

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"

enum class ImageType : int32_t { Simple, Sliced, Tiled, Filled };
enum class FillMethod : int32_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

REGISTER_ENUM(ImageType, {ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"}, {ImageType::Tiled, "Tiled"},
              {ImageType::Filled, "Filled"});
REGISTER_ENUM(FillMethod, {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"},
              {FillMethod::Radial90, "Radial90"}, {FillMethod::Radial180, "Radial180"},
              {FillMethod::Radial360, "Radial360"});

class Image : public Graphic {
public:
    std::string sprite;             // built-in name or content path; empty draws plain colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;           // 0..1, used when type is Filled
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int32_t fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Gives the rectangle the sprite's pixel size (one canvas unit per pixel):
    // anchorMax is set to anchorMin and sizeDelta to the size. A sprite that
    // is unknown leaves the rectangle as it is, with a warning.
    void SetNativeSize();
};

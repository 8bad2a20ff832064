#pragma once
// Clips the children of this object to its rectangle, like RectMask2D (the
// renderer clips to the screen bounds, not to the sprite's shape). The
// object's own graphic is drawn only when showMaskGraphic is set.

#include "engine/core/Behaviour.h"

class Mask : public Behaviour {
public:
    bool showMaskGraphic = true;
};

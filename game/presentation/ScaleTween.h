#pragma once
// A UI element that scales between two sizes when shown, by default for
// ever, in real time (a pulsing badge or button). The z scale is set to 0,
// which the interface ignores. It does not stop earlier scalings.

#include "engine/core/Behaviour.h"

namespace Velkor {

class ScaleTween : public Behaviour {
public:
    bool isX = false;
    bool isY = false;
    bool isLoop = true;
    bool isYoYo = false;  // false: each loop jumps back to the start
    float startX = 0;
    float endX = 0;
    float startY = 0;
    float endY = 0;
    float duration = 2;  // seconds of real time per loop

    void OnEnable() override;
};

}  // namespace Velkor

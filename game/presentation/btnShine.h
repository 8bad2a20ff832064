#pragma once
// A shine image sweeping across its button: when shown it moves between two
// anchored points, by default jumping back and crossing again for ever, in
// real time. Place it under a mask the size of the button.

#include "engine/core/Behaviour.h"

namespace Velkor {

class btnShine : public Behaviour {
public:
    bool isX = false;
    bool isY = false;
    bool isLoop = true;
    float startX = 0;
    float endX = 0;
    float startY = 0;
    float endY = 0;
    float duration = 2;  // seconds of real time per sweep

    void OnEnable() override;
};

}  // namespace Velkor

#pragma once
// The motion preset of a scene object: when shown it moves to its local
// place and grows to its natural size, in game time. It does not stop
// motions started by an earlier enabling.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

class Transform;

namespace Velkor {

class TweenManager3D : public Behaviour {
public:
    bool isScale = false;
    float startScale = 2;  // the pop always ends at natural size (1, 1, 1)
    bool isPosition = true;
    bool isX = false;
    float startX = 0;
    float endX = 0;
    bool isY = true;
    float startY = 0;
    float endY = 0;
    bool isZ = true;  // cleared: the object is placed at endZ at once and stays there
    float startZ = 0;
    float endZ = 0;
    float duration = 1;  // seconds of game time
    Ease ease = Ease::Linear;
    Ref<Transform> rect;  // the object's transform, taken when enabled

    void OnEnable() override;
};

}  // namespace Velkor

#pragma once
// One camera shot of a cut-scene: where it begins, where it ends and how
// long the camera takes between them. A record listed on the cut-scene
// camera, not a component.

#include "engine/core/Ref.h"

class Transform;

namespace Velkor {

struct TransitionTween {
    Ref<Transform> startingTransform;
    Ref<Transform> endingTransform;
    float tweenDuration = 3;  // seconds
};

}  // namespace Velkor

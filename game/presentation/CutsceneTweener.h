#pragma once
// A cut-scene camera: an endless tour through a list of shots. Each shot
// moves and turns the camera from its starting transform to its ending one;
// at the end of a shot the fader covers the screen for a second of real time
// while the camera jumps to the next shot's start, then fades back and the
// next shot plays. Enabling starts the tour over at shot 0.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/presentation/TransitionTween.h"

class Image;
class Transform;

namespace Velkor {

class TweenManager;

class CutsceneTweener : public Behaviour {
public:
    Ref<Transform> cameraObject;  // the camera that is moved
    std::vector<TransitionTween> CameraTransform;  // the shots, at least one
    Ref<Image> fader;  // shown between shots to hide the cut
    Ref<TweenManager> faderTweenManager;  // the fader's preset; its duration is the fade back
    int32_t index = 0;  // the current shot

    void OnEnable() override;

private:
    void ChangeCamera();
    Routine NextCamera();
    void PlaceAtStart();
};

}  // namespace Velkor

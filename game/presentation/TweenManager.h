#pragma once
// The motion preset of a UI element: when its object is shown it slides to
// its place, pops from a larger scale (then shakes), and fades its images and
// texts. The slide, the pop and the fades run in real time, so a panel opened
// over a paused game moves at full speed; the shake runs in game time.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

class RectTransform;

namespace Velkor {

class TweenManager : public Behaviour {
public:
    bool isScale = false;
    bool isScaleLoop = false;  // the pop loops for ever, so its shake never comes
    float startScale = 2;
    float endScale = 1;
    float delayDuration = 0;  // seconds before the pop
    LoopType scaleLoopType = LoopType::Yoyo;
    bool isPosition = true;
    bool isLoopable = false;  // the slide restarts for ever, so its whoosh never plays
    bool isSound = false;     // FX::Whoosh when the slide ends
    float positionDelay = 0;  // seconds before the slide
    bool isX = false;
    float startX = 0;
    float endX = 0;
    bool isY = true;
    float startY = 0;
    float endY = 0;
    bool isShake = false;
    float strength = 0;       // canvas units
    float shakeDuration = 0;  // seconds of game time
    bool isFade = false;
    bool isChild = true;  // the fade also covers every image and text below
    bool isLoop = false;  // the child images' fade loops for ever
    LoopType fadeLoopType = LoopType::Yoyo;
    float startFadeVal = 1;  // alpha 0..1
    float endFadeVal = 0;    // alpha 0..1
    float duration = 1;      // seconds of every preset but the shake
    Ease ease = Ease::Linear;  // of the slide and the child fades
    Ref<RectTransform> rect;   // taken when enabled

    void OnEnable() override;
    // Shakes the element when isShake is set; the end of the pop calls it.
    void Shake();

private:
    void Slide(RectTransform& r);
    void Pop(RectTransform& r);
    void Fade();
};

}  // namespace Velkor

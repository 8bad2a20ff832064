#pragma once
// The shapes a tween can follow from its start (0) to its end (1). Every
// shape starts exactly at 0 and ends exactly at 1; Back and Elastic overshoot
// in between. A tween that names none uses Tweens::defaultEase.

#include <cstdint>

enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    // Runs back and forth between start and end an odd number of times, so
    // it ends on the end; the In/Out/InOut forms shape each run.
    Flash, InFlash, OutFlash, InOutFlash,
};

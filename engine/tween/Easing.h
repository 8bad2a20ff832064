#pragma once
// The ease curves: the fraction of the change reached at a fraction of the
// time. The In forms start slowly, the Out forms end slowly, and each Out
// curve is its In curve turned half a turn: Out(t) = 1 - In(1 - t).

#include "engine/tween/Ease.h"

class Easing {
public:
    // t in [0, 1] (clamped); exactly 0 at t <= 0 and exactly 1 at t >= 1, so
    // a tween lands exactly on its end values.
    static float Evaluate(Ease ease, float t);
    // Evaluate for one ease, as a function of t alone: the same values, bit
    // for bit, without choosing the curve at each call.
    using Curve = float (*)(float t);
    static Curve CurveOf(Ease ease);
    // The enumerator's own name, for logs and test messages.
    static const char* Name(Ease ease);

    static constexpr float backOvershoot = 1.70158f;  // InBack dips 10% below the start
    static constexpr int flashRuns = 5;               // odd, so a flash ends on the end value
};

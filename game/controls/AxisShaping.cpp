/*
 * Bends a deflection by a power law and back, working on the magnitude and restoring the sign
 * afterwards, because pow of a negative base with a fractional exponent is NaN.
 */
#include "game/controls/AxisShaping.h"

#include <cmath>

#include "engine/core/Math.h"

AxisShaping AxisShaping::FromSettings() {
    AxisShaping s;
    s.sensitivity = PlayerSettings::Get(Setting::StickSensitivity);
    s.invertPitch = PlayerSettings::On(Setting::InvertPitch);
    return s;
}

float AxisShaping::Curve(float d) const {
    if (sensitivity == 1.0f) return d;  // bit for bit, so flights at the default are those of before
    // At sensitivity 2 a deflection of 0.25 becomes 0.5.
    const float a = std::pow(Mathf::Clamp01(std::fabs(d)), 1.0f / sensitivity);
    return std::copysign(a, d);
}

float AxisShaping::Uncurve(float v) const {
    if (sensitivity == 1.0f || std::fabs(v) >= 1.0f) return v;
    const float a = std::pow(std::fabs(v), sensitivity);
    return std::copysign(a, v);
}

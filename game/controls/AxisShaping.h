#pragma once
// What the player's stick sensitivity and pitch inversion make of a control's
// deflection, applied where the on-screen stick and the tilt steering write
// their axes, so every reader (the user controls, the tutorial, a tape) sees
// the same shaped values.
//
// Sensitivity bends the response, never its ends: a deflection d in -1..1
// reads sign(d) |d|^(1 / sensitivity), so 2 answers small movements sharply,
// 0.5 gently, and a full deflection is a full ±1 at every setting. At 1 the
// deflection passes unchanged. Inverted pitch reverses the sign of the pitch
// deflection (pushing the stick up, or tipping the top edge away, climbs).

#include "game/progress/PlayerSettings.h"

class AxisShaping {
public:
    float sensitivity = 1;  // 0.5..2
    bool invertPitch = false;

    // As the player set them (defaults for absent or damaged entries).
    static AxisShaping FromSettings();

    float Roll(float deflection) const { return Curve(deflection); }
    float Pitch(float deflection) const { return Curve(invertPitch ? -deflection : deflection); }
    // The deflection that reads as `value`: where a pilot must hold the
    // control. A value past ±1 asks for as much past full deflection, for
    // pilots that push past the end so that whole pixels land on full.
    float RollDeflectionFor(float value) const { return Uncurve(value); }
    float PitchDeflectionFor(float value) const { return invertPitch ? -Uncurve(value) : Uncurve(value); }

private:
    float Curve(float d) const;
    float Uncurve(float v) const;
};

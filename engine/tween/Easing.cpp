/*
 * Maps a fraction of time to a fraction of change for every ease. EaseValue holds the one set of
 * formulas: it settles both ends first, then switches to a shape, so the helpers above it need not
 * be exact at 0 and 1. Evaluate runs it for an ease chosen at each call, while CurveOf looks up a
 * function with the ease built in, from a table made at compile time. The flash shapes go back
 * through Evaluate to ease each of their runs. Nothing here keeps state between calls.
 */
#include "engine/tween/Easing.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/core/Math.h"

namespace {

constexpr float kPi = Mathf::PI;

// Multiplies n - 1 times, so an n of 1 or less returns t itself.
float Power(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}

float InPower(float t, int n) { return Power(t, n); }
float OutPower(float t, int n) { return 1.0f - Power(1.0f - t, n); }
// Two half-size curves that meet at 0.5: with n = 2, t = 0.25 gives 0.5 * 0.25 = 0.125 and t =
// 0.75 gives 1 - 0.125 = 0.875.
float InOutPower(float t, int n) {
    return t < 0.5f ? 0.5f * Power(2.0f * t, n) : 1.0f - 0.5f * Power(2.0f - 2.0f * t, n);
}

// Four parabolas of the same steepness that touch 1 where they meet. n is d squared, so the first
// reaches 1 exactly at t = 1 / d; each later one is centred on its own low point (0.75, 0.9375,
// 0.984375). Changing one constant alone breaks the joins.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// A sine with a period of 0.3 whose height doubles every 0.1 of t. At t = 1 the sine's angle is
// -pi / 2, which gives 1; at t = 0 the formula leaves about -0.0005, which the check in EaseValue
// hides.
float InElastic(float t) {
    constexpr float c = 2.0f * kPi / 3.0f;
    return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c);
}

float InOutElastic(float t) {
    constexpr float c = 2.0f * kPi / 4.5f;
    // At t = 0.5 the angle is -1.125 * c = -pi / 2, so s is -1 and both halves give 0.5.
    const float s = std::sin((20.0f * t - 11.125f) * c);
    return t < 0.5f ? -0.5f * std::exp2(20.0f * t - 10.0f) * s
                    : 0.5f * std::exp2(-20.0f * t + 10.0f) * s + 1.0f;
}

// Negative until t = c1 / (c1 + 1), about 0.63, then climbs to 1.
float InBack(float t) {
    constexpr float c1 = Easing::backOvershoot;
    return (c1 + 1.0f) * t * t * t - c1 * t * t;
}

float InOutBack(float t) {
    // Each half is drawn at half height, so the constant is enlarged to keep the overshoot at
    // about 10% of the whole change.
    constexpr float c = Easing::backOvershoot * 1.525f;
    if (t < 0.5f) {
        const float u = 2.0f * t;
        return 0.5f * u * u * ((c + 1.0f) * u - c);
    }
    const float u = 2.0f * t - 2.0f;
    return 0.5f * (u * u * ((c + 1.0f) * u + c) + 2.0f);
}

// Runs alternately up (0 to 1) and down (1 to 0); `shape` eases each run.
float FlashRuns(float t, Ease shape) {
    const float scaled = t * static_cast<float>(Easing::flashRuns);
    int run = static_cast<int>(scaled);
    // Keeps the run index at 4 or below. Index 5 would be odd and run downwards, away from the end
    // value.
    if (run >= Easing::flashRuns) run = Easing::flashRuns - 1;
    // `shape` must not be a flash ease itself, or this would recurse further. At t = 0.25 with
    // Linear, scaled is 1.25, run is 1 and local is 0.25, so the result is 0.75 on the way down.
    const float local = Easing::Evaluate(shape, scaled - static_cast<float>(run));
    return run % 2 == 0 ? local : 1.0f - local;
}

// The body of Evaluate, inlined there and into one function per ease.
[[gnu::always_inline]] inline float EaseValue(Ease ease, float t) {
    // These two checks make the ends exact: InExpo, for one, would give 2^-10 at t = 0. They also
    // keep the square roots of the Circ shapes away from negative arguments.
    if (!(t > 0.0f)) return 0.0f;  // NaN lands on the start too
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return 0.5f * (1.0f - std::cos(kPi * t));
        case Ease::InQuad: return InPower(t, 2);
        case Ease::OutQuad: return OutPower(t, 2);
        case Ease::InOutQuad: return InOutPower(t, 2);
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return InPower(t, 5);
        case Ease::OutQuint: return OutPower(t, 5);
        case Ease::InOutQuint: return InOutPower(t, 5);
        case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                            : 0.5f * (std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)) + 1.0f);
        case Ease::InElastic: return InElastic(t);
        case Ease::OutElastic: return 1.0f - InElastic(1.0f - t);
        case Ease::InOutElastic: return InOutElastic(t);
        case Ease::InBack: return InBack(t);
        case Ease::OutBack: return 1.0f - InBack(1.0f - t);
        case Ease::InOutBack: return InOutBack(t);
        // Bounce is written in its Out form, so here the In curve is the derived one.
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
        case Ease::Flash: return FlashRuns(t, Ease::Linear);
        case Ease::InFlash: return FlashRuns(t, Ease::InQuad);
        case Ease::OutFlash: return FlashRuns(t, Ease::OutQuad);
        case Ease::InOutFlash: return FlashRuns(t, Ease::InOutQuad);
    }
    // Reached only by a value outside the enum, which then behaves as Linear.
    return t;
}

// Relies on InOutFlash being the last enumerator and on the values running from 0 without gaps; an
// ease added after it would be left out of the table.
constexpr std::size_t kEases = static_cast<std::size_t>(Ease::InOutFlash) + 1;

template <std::size_t E> float CurveFor(float t) { return EaseValue(static_cast<Ease>(E), t); }
// kEases is one past the last ease, so this takes the linear fallback, as Evaluate does for such a
// value.
float UnknownCurve(float t) { return EaseValue(static_cast<Ease>(kEases), t); }

template <std::size_t... E>
constexpr std::array<Easing::Curve, kEases> CurveTable(std::index_sequence<E...>) {
    // Entry i is the function for the enumerator with value i, so the table follows the enum's
    // order by itself.
    return {&CurveFor<E>...};
}
constexpr std::array<Easing::Curve, kEases> kCurves = CurveTable(std::make_index_sequence<kEases>{});

}  // namespace

float Easing::Evaluate(Ease ease, float t) { return EaseValue(ease, t); }

Easing::Curve Easing::CurveOf(Ease ease) {
    const auto i = static_cast<std::size_t>(ease);
    // Ease is unsigned underneath, so the upper bound is the only one to check. The result is
    // never null.
    return i < kEases ? kCurves[i] : &UnknownCurve;
}

// Returns string literals, which the caller must not free; a value outside the enum gives "?", not
// null.
const char* Easing::Name(Ease ease) {
    switch (ease) {
        case Ease::Linear: return "Linear";
        case Ease::InSine: return "InSine";
        case Ease::OutSine: return "OutSine";
        case Ease::InOutSine: return "InOutSine";
        case Ease::InQuad: return "InQuad";
        case Ease::OutQuad: return "OutQuad";
        case Ease::InOutQuad: return "InOutQuad";
        case Ease::InCubic: return "InCubic";
        case Ease::OutCubic: return "OutCubic";
        case Ease::InOutCubic: return "InOutCubic";
        case Ease::InQuart: return "InQuart";
        case Ease::OutQuart: return "OutQuart";
        case Ease::InOutQuart: return "InOutQuart";
        case Ease::InQuint: return "InQuint";
        case Ease::OutQuint: return "OutQuint";
        case Ease::InOutQuint: return "InOutQuint";
        case Ease::InExpo: return "InExpo";
        case Ease::OutExpo: return "OutExpo";
        case Ease::InOutExpo: return "InOutExpo";
        case Ease::InCirc: return "InCirc";
        case Ease::OutCirc: return "OutCirc";
        case Ease::InOutCirc: return "InOutCirc";
        case Ease::InElastic: return "InElastic";
        case Ease::OutElastic: return "OutElastic";
        case Ease::InOutElastic: return "InOutElastic";
        case Ease::InBack: return "InBack";
        case Ease::OutBack: return "OutBack";
        case Ease::InOutBack: return "InOutBack";
        case Ease::InBounce: return "InBounce";
        case Ease::OutBounce: return "OutBounce";
        case Ease::InOutBounce: return "InOutBounce";
        case Ease::Flash: return "Flash";
        case Ease::InFlash: return "InFlash";
        case Ease::OutFlash: return "OutFlash";
        case Ease::InOutFlash: return "InOutFlash";
    }
    return "?";
}

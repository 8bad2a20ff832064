/*
 * Carries a colour by value as four floats, stored exactly as given: nothing here clamps a channel
 * to the range.
 */
#pragma once
// A linear RGBA colour, each channel in 0..1.

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // Compares channels exactly, without tolerance; a NaN channel makes a colour unequal even to
    // itself.
    bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
};

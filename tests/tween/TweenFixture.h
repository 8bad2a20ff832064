#pragma once
// A runtime of its own for each test, stepped by a manual clock, and a few
// plain values to animate.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

class TweenFixture : public ::testing::Test {
protected:
    // Frames of 0.1 s unless asked otherwise: round numbers to check values at.
    void Run(int frames, double dt = 0.1) { runtime.RunFrames(frames, dt); }

    // A tween of `value` through a getter and setter, as game code writes it.
    Tween& TweenValue(float& value, float end, float duration) {
        return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
    }

    TweenEngine& engine() { return Tweens::Engine(); }

    Runtime runtime;
    std::vector<std::string> log;
};

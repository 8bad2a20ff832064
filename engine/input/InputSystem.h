#pragma once
// Turns the raw events queued since the last frame into the frame's Input
// state, first thing in the frame. A finger or key that changes twice in one
// frame (down and up between two frames) keeps the second change for the next
// frame, so every Began, Ended, GetKeyDown and GetKeyUp is seen once.

#include <cstdint>
#include <map>

#include "engine/core/EngineSystem.h"

class InputSystem : public EngineSystem {
public:
    static constexpr int kOrder = -1000;

    // Starts from a clean Input state; events already queued are kept.
    InputSystem();
    // Leaves Input clean, queue included, for the next runtime.
    ~InputSystem() override;

    void BeginFrame() override;
    int order() const override { return kOrder; }

private:
    std::map<int32_t, double> lastChange_;  // fingerId -> real time of its last phase change or move
};

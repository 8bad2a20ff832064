#pragma once
// How a looping tween begins its next loop.

#include <cstdint>

enum class LoopType : uint8_t {
    Restart,      // jumps back to the start value
    Yoyo,         // plays backwards, then forwards again
    Incremental,  // starts the next loop from the end, adding the change again
};

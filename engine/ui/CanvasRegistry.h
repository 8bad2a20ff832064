#pragma once
// The canvases of the loaded scenes that are enabled on active objects: each
// canvas adds itself in OnEnable and leaves in OnDisable, so finding the
// sorting roots of a frame walks a handful of canvases instead of every
// object of every scene.

#include <climits>
#include <cstddef>
#include <vector>

#include "engine/core/EngineSystem.h"

class Canvas;

// The room the interface's per-frame lists start with, so that they grow
// only past scenes far busier than the game's.
inline constexpr std::size_t kCanvasesReserved = 32;    // enabled at once
inline constexpr std::size_t kGraphicsReserved = 1024;  // drawn in one frame

class CanvasRegistry : public EngineSystem {
public:
    // The current runtime's registry, added on first use.
    static CanvasRegistry& Get();
    CanvasRegistry();

    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);
    const std::vector<Canvas*>& live() const { return live_; }  // in the order they were enabled

    // Last of all: added while the runtime walks its systems (a canvas
    // enabled by a physics callback), it moves none of the others.
    int order() const override { return INT_MAX; }

private:
    std::vector<Canvas*> live_;
};

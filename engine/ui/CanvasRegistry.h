#pragma once
// The canvases of the loaded scenes that are enabled on active objects: each
// canvas adds itself in OnEnable and leaves in OnDisable, so finding the
// sorting roots of a frame walks a handful of canvases instead of every
// object of every scene.

#include <climits>
#include <vector>

#include "engine/core/EngineSystem.h"

class Canvas;

class CanvasRegistry : public EngineSystem {
public:
    // The current runtime's registry, added on first use.
    static CanvasRegistry& Get();

    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);
    const std::vector<Canvas*>& live() const { return live_; }  // in the order they were enabled

    // Last of all: added while the runtime walks its systems (a canvas
    // enabled by a physics callback), it moves none of the others.
    int order() const override { return INT_MAX; }

private:
    std::vector<Canvas*> live_;
};

/*
 * Keeps a duplicate-free list of canvas pointers in the order they were added, without owning
 * them; adding one twice or removing an absent one changes nothing.
 */
#include "engine/ui/CanvasRegistry.h"

#include <algorithm>

#include "engine/core/Runtime.h"

CanvasRegistry::CanvasRegistry() { live_.reserve(kCanvasesReserved); }

CanvasRegistry& CanvasRegistry::Get() { return Runtime::Current().GetOrAddSystem<CanvasRegistry>(); }

void CanvasRegistry::Add(Canvas* canvas) {
    if (std::find(live_.begin(), live_.end(), canvas) == live_.end()) live_.push_back(canvas);
}

void CanvasRegistry::Remove(Canvas* canvas) {
    if (auto it = std::find(live_.begin(), live_.end(), canvas); it != live_.end()) live_.erase(it);
}

#pragma once
// Records what the runner's input commands did, as game code would see it:
// Escape edges read in Update, and the drag events its object received.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"

class InputProbe : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    int escapeDowns = 0;
    int framesEscapeHeld = 0;
    int dragBegins = 0;
    int dragEnds = 0;
    Vector2 dragged{0, 0};  // sum of the drag deltas, screen pixels

    void Update() override;
    void OnBeginDrag(PointerEventData& eventData) override { ++dragBegins; }
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override { ++dragEnds; }
};

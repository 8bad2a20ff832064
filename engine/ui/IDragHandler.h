#pragma once

#include "engine/ui/PointerEventData.h"

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    // For every move of the pressed pointer once dragging; eventData.position and
    // delta are the new position and the move.
    virtual void OnDrag(PointerEventData& eventData) {}
};

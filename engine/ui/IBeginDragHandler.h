#pragma once

#include "engine/ui/PointerEventData.h"

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    // Once per press, when the pointer first moves past the drag threshold (or first
    // moves, without threshold), before the first OnDrag.
    virtual void OnBeginDrag(PointerEventData& eventData) {}
};

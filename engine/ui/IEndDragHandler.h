#pragma once

#include "engine/ui/PointerEventData.h"

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    // When a drag ends: the pointer is released or cancelled. Sent after OnPointerUp.
    virtual void OnEndDrag(PointerEventData& eventData) {}
};

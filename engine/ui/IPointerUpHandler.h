#pragma once

#include "engine/ui/PointerEventData.h"

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    // When the pointer that was pressed on this object is released (anywhere), or its
    // press is taken over by a drag of another object. Sent before any click.
    virtual void OnPointerUp(PointerEventData& eventData) {}
};

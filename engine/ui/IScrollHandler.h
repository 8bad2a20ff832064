#pragma once

#include "engine/ui/PointerEventData.h"

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    // When the mouse wheel turns over this object; eventData.delta holds the wheel
    // steps (y up).
    virtual void OnScroll(PointerEventData& eventData) {}
};

#pragma once

#include "engine/ui/PointerEventData.h"

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    // When a pointer goes down over this object or one of its children and no child
    // nearer the hit handles it. The handler may change anything; the object becomes
    // the press target even if it deactivates itself.
    virtual void OnPointerDown(PointerEventData& eventData) {}
};

#pragma once

#include "engine/ui/PointerEventData.h"

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    // When a pointer is released over the same object that took the press and no drag
    // of another object took it over. The handler may deactivate or destroy objects,
    // itself included.
    virtual void OnPointerClick(PointerEventData& eventData) {}
};

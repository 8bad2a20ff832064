#pragma once

#include "engine/ui/PointerEventData.h"

class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    // At the press, on the object that will receive drag events; it may set
    // eventData.useDragThreshold = false to be dragged from the first move.
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) {}
};

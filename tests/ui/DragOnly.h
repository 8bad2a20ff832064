#pragma once
// Takes only drag events: a list that takes drags over from the buttons inside it.

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandlers.h"

class DragOnly : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    int drags = 0;
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData&) override { ++drags; }
    void OnEndDrag(PointerEventData&) override {}
};

/*
 * Handlers pass their event name and data to one private formatter, which appends to a vector the
 * recorder does not own, so recorders given the same vector share one log in call order.
 */
#pragma once
// Records every pointer event it receives as "Event@x,y" (and the delta for drags).

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandlers.h"

class PointerRecorder : public Behaviour,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
public:
    // Must outlive the events sent here; while it is null, events are dropped.
    std::vector<std::string>* log = nullptr;
    std::string label;

    void OnPointerDown(PointerEventData& e) override { Add("Down", e); }
    void OnPointerUp(PointerEventData& e) override { Add("Up", e); }
    void OnPointerClick(PointerEventData& e) override { Add("Click", e); }
    void OnBeginDrag(PointerEventData& e) override { Add("BeginDrag", e); }
    void OnDrag(PointerEventData& e) override { Add("Drag", e, true); }
    void OnEndDrag(PointerEventData& e) override { Add("EndDrag", e); }

private:
    // The cast cuts towards zero, so 12.9 prints 12 and -0.5 prints 0.
    static std::string Num(float v) { return std::to_string(static_cast<int>(v)); }
    void Add(const char* what, const PointerEventData& e, bool withDelta = false) {
        if (!log) return;
        // Label A dragged to (12, 30) by (4, -5) gives "A:Drag@12,30 d4,-5".
        std::string s = label + ":" + what + "@" + Num(e.position.x) + "," + Num(e.position.y);
        if (withDelta) s += " d" + Num(e.delta.x) + "," + Num(e.delta.y);
        log->push_back(s);
    }
};

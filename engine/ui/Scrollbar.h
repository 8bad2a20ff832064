#pragma once
// A bar whose handle covers `size` of it and sits at `value` (0..1). Dragging
// the handle or pressing the bar moves it; a ScrollRect can follow it.

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ComponentTable.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SliderDirection.h"

class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
    float size = 0.2f;  // 0..1, the handle's share of the bar
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> handleRect;  // may be none
    std::vector<std::function<void(float)>> onValueChanged;  // added by code; not saved

    float value() const { return value_; }
    // Clamped to 0..1; updates the handle and runs onValueChanged when it changed.
    void value(float v);
    void SetValueWithoutNotify(float v);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnEnable() override;

    void UpdateVisuals();

private:
    friend struct ComponentTable<Scrollbar>;  // the table writes value_ without notifying
    void Set(float v, bool notify);
    bool Vertical() const;
    bool Reversed() const;
    // The bar's rectangle: the handle's parent if any, else this object's.
    RectTransform* Track() const;
    float value_ = 0;
    float grabOffset_ = 0;  // where on the handle it was grabbed, track units
};

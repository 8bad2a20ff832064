#pragma once
// A value between minValue and maxValue set by dragging along the slider.
// The fill rectangle's anchors span 0..normalizedValue along the direction,
// and the handle's anchors sit at normalizedValue. A change of value runs the
// onValueChanged callbacks with the new value.

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ComponentTable.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SliderDirection.h"

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;    // may be none
    Ref<RectTransform> handleRect;  // may be none
    std::vector<std::function<void(float)>> onValueChanged;  // added by code; not saved

    // Clamped to min..max and rounded with wholeNumbers.
    float value() const;
    // Sets, updates the fill and handle, and runs onValueChanged when it changed.
    void value(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void normalizedValue(float t);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnEnable() override;

    // Places the fill and handle for the current value.
    void UpdateVisuals();

private:
    friend struct ComponentTable<Slider>;  // the table writes value_ as stored
    float Constrain(float v) const;
    void SetFromPointer(const PointerEventData& eventData);
    void Set(float v, bool notify);
    float value_ = 0;  // as stored; read through value()
};

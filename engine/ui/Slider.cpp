/*
 * Maps a pointer position on a track to a value between two limits, and the value back to the
 * anchors of a fill and a handle. A press or drag goes through SetFromPointer, normalizedValue and
 * value to Set, which constrains the value, updates the visuals and runs the callbacks if it
 * changed. The stored value may lie outside the limits after loading, so reads go through value().
 */
#include "engine/ui/Slider.h"

#include "engine/ui/UiRegistration.h"

template <>
const bool ComponentTable<Slider>::registered = SelectableRegistration<Slider>("Slider")
                            .Field("minValue", &Slider::minValue)
                            .Field("maxValue", &Slider::maxValue)
                            .Field("wholeNumbers", &Slider::wholeNumbers)
                            .Field("direction", &Slider::direction)
                            .Field("fillRect", &Slider::fillRect)
                            .Field("handleRect", &Slider::handleRect)
                            // Scene files may list value before the limits, so it is stored as read
                            // and constrained when used.
                            .Property<float>(
                                "value", [](const Slider& s) { return s.value(); },
                                [](Slider& s, float v) { s.value_ = v; })
                            .Commit();

namespace {
bool IsVertical(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom; }
bool IsReversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
}  // namespace

float Slider::Constrain(float v) const {
    // Orders the limits first, because Clamp needs low before high and minValue may be the larger
    // one.
    float lo = Mathf::Min(minValue, maxValue), hi = Mathf::Max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::value() const { return Constrain(value_); }

void Slider::value(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    // Equal limits leave no range to divide by, so the slider shows as empty.
    if (Mathf::Approximately(minValue, maxValue)) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

// Passes through Constrain, so whole numbers snap: on 0..10, t = 0.37 becomes 3.7, is stored as 4
// and reads back as 0.4.
void Slider::normalizedValue(float t) { value(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t))); }

void Slider::Set(float v, bool notify) {
    // Compares with the constrained value, not the stored one: a loaded 15 on limits 0..10 already
    // reads as 10, so setting 10 is no change.
    float before = value();
    value_ = Constrain(v);
    UpdateVisuals();
    if (!notify || value_ == before) return;
    const auto calls = onValueChanged;
    for (const auto& call : calls)
        if (call) call(value_);
}

void Slider::UpdateVisuals() {
    const int axis = IsVertical(direction) ? 1 : 0;
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        // Resets both anchors to the whole parent, which also clears what another direction left
        // behind, then moves one edge. At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when
        // reversed.
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        if (IsReversed(direction)) fill->anchorMin[axis] = 1 - t;
        else fill->anchorMax[axis] = t;
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        // Both anchors meet at one point along the slider, so the handle's length there does not
        // come from the anchors; across it they span the parent.
        lo[axis] = hi[axis] = IsReversed(direction) ? 1 - t : t;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::SetFromPointer(const PointerEventData& e) {
    // The track is the area the handle (or the fill) moves in.
    RectTransform* track = nullptr;
    if (RectTransform* h = handleRect.get()) track = h->parentRect();
    if (!track)
        if (RectTransform* f = fillRect.get()) track = f->parentRect();
    if (!track) track = GetComponent<RectTransform>();
    Vector2 local;
    if (!track || !track->ScreenPointToLocal(e.position, local)) return;
    const int axis = IsVertical(direction) ? 1 : 0;
    Rect r = track->rect();
    // On a track 200 long starting at -100, a local position of 50 gives 150 / 200 = 0.75.
    float t = r.size()[axis] > 0 ? (local[axis] - r.min()[axis]) / r.size()[axis] : 0;
    t = Mathf::Clamp01(t);
    normalizedValue(IsReversed(direction) ? 1 - t : t);
    // Reports the value after clamping and rounding, even when the pointer left it unchanged.
    PointerSetValue(value());
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnEnable() {
    Selectable::OnEnable();
    value_ = Constrain(value_);
    UpdateVisuals();
}

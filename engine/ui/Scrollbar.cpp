/*
 * Turns presses and drags along a track into a value from 0 to 1 and sets the handle's anchors to
 * match. A pointer position becomes a fraction of the track's length, then a start edge for the
 * handle, then a value, which Set clamps, shows and reports. A press stores where on the handle it
 * landed and later drags subtract that offset, so OnPointerDown has to run before OnDrag.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/ui/UiRegistration.h"

// Loading a value clamps it but neither moves the handle nor runs callbacks; OnEnable places the
// handle.
template <>
const bool ComponentTable<Scrollbar>::registered = SelectableRegistration<Scrollbar>("Scrollbar")
                            .Field("size", &Scrollbar::size)
                            .Field("direction", &Scrollbar::direction)
                            .Field("handleRect", &Scrollbar::handleRect)
                            .Property<float>(
                                "value", [](const Scrollbar& s) { return s.value(); },
                                [](Scrollbar& s, float v) { s.value_ = Mathf::Clamp01(v); })
                            .Commit();

bool Scrollbar::Vertical() const {
    return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
}

bool Scrollbar::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

void Scrollbar::value(float v) { Set(v, true); }

void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::Set(float v, bool notify) {
    float before = value_;
    value_ = Mathf::Clamp01(v);
    UpdateVisuals();
    if (!notify || value_ == before) return;
    // Iterates over a copy, so a callback can add or remove entries without breaking the loop.
    const auto calls = onValueChanged;
    for (const auto& call : calls)
        if (call) call(value_);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    const int axis = Vertical() ? 1 : 0;
    const float s = Mathf::Clamp01(size);
    // The start edge has only the uncovered part to move in. Size 0.2 and value 0.25 give 0.25 *
    // 0.8 = 0.2, a handle from 0.2 to 0.4; reversed, it starts at 1 - 0.2 - 0.2 = 0.6.
    float start = value_ * (1 - s);
    if (Reversed()) start = 1 - s - start;
    Vector2 lo{0, 0}, hi{1, 1};
    lo[axis] = start;
    hi[axis] = start + s;
    handle->anchorMin = lo;
    handle->anchorMax = hi;
}

RectTransform* Scrollbar::Track() const {
    if (RectTransform* h = handleRect.get())
        if (RectTransform* p = h->parentRect()) return p;
    return GetComponent<RectTransform>();
}

namespace {
// Where a screen point falls along the track, 0..1 of its length; false
// when the track has no area.
bool TrackFraction(const RectTransform* track, Vector2 screen, int axis, float& t) {
    Vector2 local;
    if (!track || !track->ScreenPointToLocal(screen, local)) return false;
    Rect r = track->rect();
    if (r.size()[axis] <= 0) return false;
    // Falls outside 0..1 when the pointer is past either end of the track, so callers clamp the
    // start edge they derive from it.
    t = (local[axis] - r.min()[axis]) / r.size()[axis];
    return true;
}
}  // namespace

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    const int axis = Vertical() ? 1 : 0;
    const float s = Mathf::Clamp01(size);
    float t;
    if (!TrackFraction(Track(), e.position, axis, t)) return;
    float start = value_ * (1 - s);
    if (Reversed()) start = 1 - s - start;
    if (t >= start && t <= start + s) {
        grabOffset_ = t - start;  // on the handle: drag it from where it was taken
        return;
    }
    // On the bar beside the handle: the handle centres on the point.
    grabOffset_ = s * 0.5f;
    // Inverse of UpdateVisuals: with size 0.2, a press at 0.7 gives a start of 0.6 and a value of
    // 0.6 / 0.8 = 0.75.
    float newStart = Mathf::Clamp(t - grabOffset_, 0.0f, 1.0f - s);
    float v = s < 1 ? newStart / (1 - s) : 0;
    value(Reversed() ? 1 - v : v);
    PointerSetValue(value());
}

void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (!IsInteractable()) return;
    const int axis = Vertical() ? 1 : 0;
    const float s = Mathf::Clamp01(size);
    float t;
    // A handle that fills the track has nowhere to go, and 1 - s would be a zero divisor below.
    if (!TrackFraction(Track(), e.position, axis, t) || s >= 1) return;
    float newStart = Mathf::Clamp(t - grabOffset_, 0.0f, 1.0f - s);
    float v = newStart / (1 - s);
    value(Reversed() ? 1 - v : v);
    PointerSetValue(value());
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

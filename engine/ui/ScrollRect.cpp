/*
 * Scrolls a content rectangle inside a view by drag, wheel, scrollbar or code. Positions and
 * deltas are in the view's local space, and the moves end in MoveContent, which converts them to
 * the content's anchoredPosition. CalculateOffset tells how far the content must go back to cover
 * the view; drag, wheel and LateUpdate take their limits from it. The drag handlers set and clear
 * dragging_: LateUpdate measures velocity_ while it is set, and glides or springs back once it is
 * cleared. LateUpdate also keeps the scrollbars in step and calls onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Scrollbar.h"

template <>
const bool ComponentTable<ScrollRect>::registered = ComponentRegistration<ScrollRect>("ScrollRect")
                            .Field("content", &ScrollRect::content)
                            .Field("viewport", &ScrollRect::viewport)
                            .Field("horizontal", &ScrollRect::horizontal)
                            .Field("vertical", &ScrollRect::vertical)
                            .Field("movementType", &ScrollRect::movementType)
                            .Field("elasticity", &ScrollRect::elasticity)
                            .Field("inertia", &ScrollRect::inertia)
                            .Field("decelerationRate", &ScrollRect::decelerationRate)
                            .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
                            .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
                            .Field("verticalScrollbar", &ScrollRect::verticalScrollbar)
                            .Commit();

namespace {
constexpr float kUnitsPerWheelStep = 20;

// How far a drag past the edge shows: less and less of the overshoot as it grows.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // Approaches viewSize without reaching it: 100 past the edge of a 200 view shows about 43,
    // since 1 - 1 / 1.275 is about 0.216.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(overStretching);
}

// A critically damped spring towards target (the common engines' SmoothDamp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // The target was reached or passed: stop on it with zero velocity instead of swinging back.
    // The division needs dt above 0, which LateUpdate checks.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}
}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::ViewPoint(Vector2 screen, Vector2& local) const {
    RectTransform* v = View();
    return v && v->ScreenPointToLocal(screen, local);
}

Rect ScrollRect::ViewRect() const {
    RectTransform* v = View();
    return v ? v->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return {};
    Vector2 lo{Mathf::Infinity, Mathf::Infinity}, hi{-Mathf::Infinity, -Mathf::Infinity};
    // The corners go through screen space into the view's space, so scale and rotation on either
    // side are included.
    for (Vector2 corner : c->GetWorldCorners()) {
        Vector2 local;
        if (!v->ScreenPointToLocal(corner, local)) return {};
        lo = glm::min(lo, local);
        hi = glm::max(hi, local);
    }
    return Rect::MinMax(lo, hi);
}

Rect ScrollRect::LimitBounds() const {
    Rect bounds = ContentBounds();
    Rect view = ViewRect();
    RectTransform* c = content.get();
    Vector2 pivot = c ? c->pivot : Vector2(0.5f, 0.5f);
    // Content smaller than the view is treated as filling it, placed by its pivot,
    // so it rests at the top of a vertical list rather than flickering.
    for (int axis = 0; axis < 2; ++axis) {
        float excess = view.size()[axis] - bounds.size()[axis];
        if (excess <= 0) continue;
        // Example: the view runs from -100 to 100, the content from -20 to 100 with pivot 1. The
        // excess is 80, the centre goes from 40 to 0 and the bounds become -100 to 100, so content
        // resting at the top needs no correction.
        float centre = bounds.center()[axis] - excess * (pivot[axis] - 0.5f);
        float half = view.size()[axis] * 0.5f;
        if (axis == 0) bounds = {centre - half, bounds.y, view.width, bounds.height};
        else bounds = {bounds.x, centre - half, bounds.width, view.height};
    }
    return bounds;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{0, 0};
    if (movementType == MovementType::Unrestricted) return offset;
    Rect bounds = LimitBounds();
    Rect view = ViewRect();
    const bool enabledAxis[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabledAxis[axis]) continue;
        float lo = bounds.min()[axis] + delta[axis], hi = bounds.max()[axis] + delta[axis];
        // The bounds from LimitBounds are at least as large as the view, so only one side can show
        // a gap. With a view from 0 to 200 and content from 30 to 530, the offset is -30.
        float minOffset = view.min()[axis] - lo;
        float maxOffset = view.max()[axis] - hi;
        if (minOffset < -0.001f) offset[axis] = minOffset;
        else if (maxOffset > 0.001f) offset[axis] = maxOffset;
    }
    return offset;
}

void ScrollRect::MoveContent(Vector2 delta) {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v || (delta.x == 0 && delta.y == 0)) return;
    // Goes through the screen because the content's parent may be scaled or turned differently
    // from the view. delta is a move, not a point, hence ApplyVector.
    Vector2 screen = v->LocalToScreen().ApplyVector(delta);
    Affine2D parent = c->parentRect() ? c->parentRect()->LocalToScreen() : v->LocalToScreen();
    if (parent.Determinant() == 0.0f) return;
    c->anchoredPosition += parent.Inverse().ApplyVector(screen);
}

Vector2 ScrollRect::normalizedPosition() const {
    Rect bounds = LimitBounds();
    Rect view = ViewRect();
    Vector2 out{0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        // 0 lines up the left or bottom edges, 1 the right or top ones. With a view from 0 to 200
        // and content from -150 to 350, 300 is hidden and the result is 150 / 300 = 0.5.
        float hidden = bounds.size()[axis] - view.size()[axis];
        if (hidden <= 0.001f) out[axis] = view.min()[axis] > bounds.min()[axis] + 0.001f ? 1.0f : 0.0f;
        else out[axis] = (view.min()[axis] - bounds.min()[axis]) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalized(int axis, float value) {
    Rect bounds = LimitBounds();
    Rect view = ViewRect();
    float hidden = bounds.size()[axis] - view.size()[axis];
    // Solves normalizedPosition for the content's lower edge: value 0.5 with 300 hidden puts it
    // 150 below the view's. value is not clamped here, and movementType is not consulted.
    float targetMin = view.min()[axis] - value * hidden;
    Vector2 delta{0, 0};
    delta[axis] = targetMin - bounds.min()[axis];
    if (std::fabs(delta[axis]) > 0.01f) MoveContent(delta);
}

void ScrollRect::normalizedPosition(Vector2 p) {
    SetNormalized(0, p.x);
    SetNormalized(1, p.y);
}

void ScrollRect::horizontalNormalizedPosition(float v) { SetNormalized(0, v); }

void ScrollRect::verticalNormalizedPosition(float v) { SetNormalized(1, v); }

// A press stops a glide at once, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    // From the press, not from where the drag threshold was passed, so the
    // content stays under the finger.
    if (!ViewPoint(e.pressPosition, pointerStart_)) return;
    contentStart_ = ContentBounds().min();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !isActiveAndEnabled()) return;
    Vector2 local;
    if (!ViewPoint(e.position, local)) return;
    // Measured from the start of the drag rather than summed from event deltas, so errors do not
    // add up and moves made in between are cancelled.
    Vector2 delta = contentStart_ + (local - pointerStart_) - ContentBounds().min();
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Vector2 offset = CalculateOffset(delta);
    // This alone stops the content at the edge; Elastic then gives back the damped part of the
    // overshoot.
    delta += offset;
    if (movementType == MovementType::Elastic) {
        Rect view = ViewRect();
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0) delta[axis] -= RubberDelta(offset[axis], view.size()[axis]);
    }
    MoveContent(delta);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    Vector2 delta = -e.delta * kUnitsPerWheelStep * scrollSensitivity;
    // A list that scrolls one way takes the wheel whichever way it turns.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    } else if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    // Elastic gets the full offset too, so the wheel does not stretch past the edge as a drag
    // does.
    delta += CalculateOffset(delta);
    MoveContent(delta);
    velocity_ = {0, 0};
}

void ScrollRect::OnEnable() {
    // Forgets the old position and bar values, so the first frame measures no velocity and the
    // content sets the bars, not the reverse.
    hasPrev_ = false;
    lastScrollbar_[0] = lastScrollbar_[1] = -1;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {0, 0};
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    // Takes in a moved bar before the limits are computed; the second call below writes the
    // resulting position back.
    SyncScrollbars();
    // Unscaled, so scrolling goes on while game time is slowed or stopped.
    const float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({0, 0});
    if (!dragging_ && dt > 0 && (offset != Vector2(0, 0) || velocity_ != Vector2(0, 0))) {
        Vector2 delta{0, 0};
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity_[axis];
                float moved = SmoothDamp(0, offset[axis], speed, elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                velocity_[axis] = speed;
                delta[axis] = moved;
            } else if (inertia) {
                // The power makes the decay independent of frame rate: at a rate of 0.25, half a
                // second halves the speed.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[axis]) < 1) velocity_[axis] = 0;
                delta[axis] = velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0;
            }
        }
        if (!horizontal) delta.x = 0;
        if (!vertical) delta.y = 0;
        if (movementType == MovementType::Clamped) delta += CalculateOffset(delta);
        MoveContent(delta);
    }
    Vector2 now = ContentBounds().min();
    if (dragging_ && inertia && dt > 0 && hasPrev_) {
        Vector2 v = (now - prevContentMin_) / dt;
        // Blends in the latest speed, 20% of it for a 0.02 s frame and all of it from 0.1 s, so
        // one jerky frame does not decide the glide.
        velocity_ = velocity_ + (v - velocity_) * Mathf::Clamp01(dt * 10);
    }
    prevContentMin_ = now;
    hasPrev_ = true;

    SyncScrollbars();
    Vector2 normalized = normalizedPosition();
    if (normalized != lastNormalized_) {
        // Negative on both axes counts as no value yet: the new one is stored without calling
        // listeners.
        bool first = lastNormalized_.x < 0 && lastNormalized_.y < 0;
        lastNormalized_ = normalized;
        if (!first) {
            const auto calls = onValueChanged;
            for (const auto& call : calls)
                if (call) call(normalized);
        }
    }
}

void ScrollRect::SyncScrollbars() {
    Scrollbar* bars[2] = {horizontalScrollbar.get(), verticalScrollbar.get()};
    Rect bounds = LimitBounds();
    Rect view = ViewRect();
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar) continue;
        // A bar that differs from the value last written here was moved from outside, so the
        // content follows it. A negative entry means nothing was written yet.
        if (lastScrollbar_[axis] >= 0 && bar->value() != lastScrollbar_[axis]) SetNormalized(axis, bar->value());
        float contentSize = bounds.size()[axis];
        bar->size = contentSize > 0 ? Mathf::Clamp01(view.size()[axis] / contentSize) : 1.0f;
        float value = Mathf::Clamp01(normalizedPosition()[axis]);
        bar->SetValueWithoutNotify(value);
        lastScrollbar_[axis] = value;
    }
}

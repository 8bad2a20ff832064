/*
 * Lays out UI rectangles and maps between their local space and screen pixels. Resolve is the
 * core: it asks ParentFrame for the nearest ancestor's frame, which resolves that ancestor in
 * turn, up to a root canvas or the bare screen, and then places this rectangle in it. The point
 * and corner queries apply or invert the resulting map. Nothing is cached, so a query walks up the
 * chain again and sees current values.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"

template <>
const bool ComponentTable<RectTransform>::registered = ComponentRegistration<RectTransform>("RectTransform")
                            .Field("anchorMin", &RectTransform::anchorMin)
                            .Field("anchorMax", &RectTransform::anchorMax)
                            .Field("pivot", &RectTransform::pivot)
                            .Field("anchoredPosition", &RectTransform::anchoredPosition)
                            .Field("sizeDelta", &RectTransform::sizeDelta)
                            .Commit();

namespace {
Vector2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

// y-up canvas pixels to y-down screen pixels.
Affine2D FlipToScreen() { return {{1, 0}, {0, -1}, {0, ScreenSize().y}}; }

bool IsRootCanvasObject(const GameObject* go) {
    Canvas* c = go->GetComponent<Canvas>();
    return c && c->rootCanvas() == c;
}

// The whole screen as a root canvas (or a screen without canvas, scale 1)
// lays it out: a rectangle centred on its pivot, scaled to pixels.
Affine2D ScreenFrame(float scale, Rect& rect) {
    Vector2 screen = ScreenSize();
    Vector2 size = screen / scale;
    rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    // Applied right to left. On a 1920 by 1080 screen at scale 2 the rectangle is 960 by 540; its
    // corner (480, 270) scales to (960, 540), moves to (1920, 1080) and flips to (1920, 0), the
    // top right of the screen.
    return FlipToScreen() * Affine2D::Translate(screen * 0.5f) * Affine2D::Scale({scale, scale});
}

// The frame children of `go` are laid out in: the object's own rectangle,
// or the screen for a root canvas without a RectTransform, or the frame of
// the nearest ancestor that has one.
Affine2D FrameOf(const GameObject* go, Rect& rect);

Affine2D ParentFrame(const Transform* t, Rect& rect) {
    for (Transform* p = t->parent(); p; p = p->parent()) {
        if (p->gameObject->GetComponent<RectTransform>() || IsRootCanvasObject(p->gameObject))
            return FrameOf(p->gameObject, rect);
    }
    return ScreenFrame(1.0f, rect);
}
}  // namespace

Affine2D RectTransform::LocalToParent(const Rect& parent, Rect& own) const {
    Vector2 aMin = parent.min() + anchorMin * parent.size();
    Vector2 aMax = parent.min() + anchorMax * parent.size();
    // Example along x: in a parent from -100 to 100, anchors 0 and 1 span 200, so a sizeDelta of
    // -20 gives a width of 180. With pivot 0.5 the rectangle then starts at -90 and the reference
    // point is 0.
    Vector2 size = aMax - aMin + sizeDelta;
    own = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    Vector2 reference = aMin + (aMax - aMin) * pivot;
    // The Transform's rotation seen from the front (z into the screen) and its
    // scale: a flip about y mirrors, a turn about z rotates.
    Quaternion q = transform->localRotation();
    Vector3 s = transform->localScale();
    Vector3 ex = q * Vector3(s.x, 0, 0);
    Vector3 ey = q * Vector3(0, s.y, 0);
    // Scale and rotation act first, about the pivot at the local origin, so they do not move the
    // pivot itself.
    return Affine2D::Translate(reference + anchoredPosition) * Affine2D{{ex.x, ex.y}, {ey.x, ey.y}, {0, 0}};
}

Affine2D RectTransform::Resolve(Rect& own) const {
    // A root canvas takes its rectangle from the screen; its own anchors, sizeDelta and Transform
    // scale are not used.
    if (IsRootCanvasObject(gameObject)) return ScreenFrame(gameObject->GetComponent<Canvas>()->scaleFactor(), own);
    Rect parent;
    Affine2D frame = ParentFrame(transform, parent);
    return frame * LocalToParent(parent, own);
}

namespace {
Affine2D FrameOf(const GameObject* go, Rect& rect) {
    if (auto* r = go->GetComponent<RectTransform>()) {
        Affine2D m = r->LocalToScreen();
        rect = r->rect();
        return m;
    }
    if (IsRootCanvasObject(go)) return ScreenFrame(go->GetComponent<Canvas>()->scaleFactor(), rect);
    return ParentFrame(go->transform, rect);
}
}  // namespace

Rect RectTransform::rect() const {
    Rect own;
    Resolve(own);
    return own;
}

Affine2D RectTransform::LocalToScreen() const {
    Rect own;
    return Resolve(own);
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
    Rect r;
    Affine2D m = Resolve(r);
    return {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
            m.Apply({r.xMax(), r.yMin()})};
}

Rect RectTransform::ScreenBounds() const {
    auto c = GetWorldCorners();
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::MinMax(lo, hi);
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
    Affine2D m = LocalToScreen();
    // A zero determinant, as from a scale of 0, has no inverse; local is then left untouched.
    if (m.Determinant() == 0.0f) return false;
    local = m.Inverse().Apply(screen);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Rect r;
    Affine2D m = Resolve(r);
    if (m.Determinant() == 0.0f || r.width <= 0 || r.height <= 0) return false;
    // Testing in local space keeps the hit exact for rotated elements, where ScreenBounds would be
    // too large.
    return r.Contains(m.Inverse().Apply(screen));
}

Vector2 RectTransform::ScreenPoint(Vector2 normalized) const {
    Rect r;
    Affine2D m = Resolve(r);
    return m.Apply(r.min() + normalized * r.size());
}

void RectTransform::screenPosition(Vector2 screen) {
    Rect parent;
    Affine2D frame = ParentFrame(transform, parent);
    if (frame.Determinant() == 0.0f) return;
    Vector2 target = frame.Inverse().Apply(screen);
    Rect own;
    // The map's translation is the pivot in the parent's space. anchoredPosition adds to it one
    // for one, so adding the difference lands the pivot on the target.
    Vector2 current = LocalToParent(parent, own).t;
    anchoredPosition += target - current;
}

float RectTransform::screenScale() const {
    Vector2 ex = LocalToScreen().ex;
    // The length of the mapped x axis, so rotation alone does not change the result.
    return std::sqrt(ex.x * ex.x + ex.y * ex.y);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect parent;
    ParentFrame(transform, parent);
    int i = axis == Axis::Horizontal ? 0 : 1;
    // Inverts the size sum in LocalToParent: for size 300 with anchors 0 and 1 in a parent 800
    // wide, sizeDelta becomes 300 - 800 = -500.
    sizeDelta[i] = size - (anchorMax[i] - anchorMin[i]) * parent.size()[i];
}

Canvas* RectTransform::canvas() const { return gameObject->GetComponentInParent<Canvas>(); }

RectTransform* RectTransform::parentRect() const {
    for (Transform* p = transform->parent(); p; p = p->parent())
        if (auto* r = p->gameObject->GetComponent<RectTransform>()) return r;
    return nullptr;
}

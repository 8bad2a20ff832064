#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace {
float Distance(Vector2 a, Vector2 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

bool IsUnder(const GameObject* object, const GameObject* ancestor) {
    for (const Transform* t = object ? object->transform : nullptr; t; t = t->parent())
        if (t->gameObject == ancestor) return true;
    return false;
}
}  // namespace

EventSystem* EventSystem::current() {
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->GetSystem<EventSystem>() : nullptr;
}

// ---------------------------------------------------------------- raycasts

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 position) const {
    std::vector<Graphic*> hits;
    std::vector<Canvas*> canvases = Canvas::SortingRoots();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        std::vector<Graphic*> graphics = (*c)->GraphicsInDrawOrder(true);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if ((*g)->raycastTarget && CanvasGroup::GroupBlocksRaycasts((*g)->gameObject) && (*g)->Raycast(position))
                hits.push_back(*g);
    }
    return hits;
}

Graphic* EventSystem::RaycastGraphic(Vector2 position) const {
    std::vector<Graphic*> hits = RaycastAll(position);
    return hits.empty() ? nullptr : hits.front();
}

GameObject* EventSystem::Raycast(Vector2 position) const {
    Graphic* g = RaycastGraphic(position);
    return g ? g->gameObject : nullptr;
}

bool EventSystem::IsPointerOverGameObject(int32_t pointerId) const {
    if (pointerId < 0) return Raycast(Input::mousePosition()) != nullptr;
    for (const Touch& t : Input::touches())
        if (t.fingerId == pointerId) return Raycast(t.position) != nullptr;
    if (auto it = pointers_.find(pointerId); it != pointers_.end()) return Raycast(it->second.data.position) != nullptr;
    return false;
}

const PointerEventData* EventSystem::PointerData(int32_t pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.down ? &it->second.data : nullptr;
}

// ---------------------------------------------------------------- the frame

void EventSystem::BeginFrame() {
    if (!followInput) return;
    std::vector<int32_t> seen;
    for (const Touch& t : Input::touches()) {
        seen.push_back(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began:
                Press(t.position, t.fingerId);
                if (auto it = pointers_.find(t.fingerId); it != pointers_.end()) it->second.fromInput = true;
                break;
            case TouchPhase::Moved: Move(t.position, t.fingerId); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended: Release(t.position, t.fingerId); break;
            case TouchPhase::Canceled: Cancel(t.fingerId); break;
        }
    }
    // A finger Input no longer knows (its state was reset) ends without a click.
    std::vector<int32_t> lost;
    for (const auto& [id, p] : pointers_)
        if (p.fromInput && std::find(seen.begin(), seen.end(), id) == seen.end()) lost.push_back(id);
    for (int32_t id : lost) Cancel(id);
    Vector2 wheel = Input::mouseScrollDelta();
    if (wheel.x != 0 || wheel.y != 0) Scroll(Input::mousePosition(), wheel);
}

void EventSystem::SceneUnloading(Scene& scene) {
    // Presses on objects of the scene end silently: their handlers are going away.
    auto inScene = [&scene](const Ref<GameObject>& r) { return r && r->scene() == &scene; };
    std::erase_if(pointers_, [&](const auto& entry) {
        const PointerEventData& d = entry.second.data;
        return inScene(d.pointerPress) || inScene(d.pointerDrag);
    });
}

// ---------------------------------------------------------------- pointer actions

void EventSystem::Press(Vector2 position, int32_t pointerId) {
    if (auto it = pointers_.find(pointerId); it != pointers_.end() && it->second.down) {
        Move(position, pointerId);
        return;
    }
    Pointer& p = pointers_[pointerId];
    p = Pointer{};
    p.down = true;
    PointerEventData& d = p.data;
    d.pointerId = pointerId;
    d.position = d.pressPosition = position;
    d.eligibleForClick = true;
    d.pressTime = Time::realtimeAsDouble();

    GameObject* hit = Raycast(position);
    d.pointerEnter = hit;
    d.pressRaycast = hit;

    GameObject* pressed = FindHandlerObject<IPointerDownHandler>(hit);
    if (!pressed) pressed = FindHandlerObject<IPointerClickHandler>(hit);
    d.pointerPress = pressed;
    d.pointerDrag = FindHandlerObject<IDragHandler>(hit);

    Execute<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // The handlers may have released or replaced this pointer's entry.
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    PointerEventData& after = it->second.data;
    Execute<IInitializePotentialDragHandler>(after.pointerDrag.get(), [&](IInitializePotentialDragHandler& h) {
        h.OnInitializePotentialDrag(after);
    });
}

void EventSystem::Move(Vector2 position, int32_t pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end() || !it->second.down) return;
    PointerEventData& d = it->second.data;
    if (position == d.position) return;
    d.delta = position - d.position;
    d.position = position;
    d.pointerEnter = Raycast(position);
    ProcessDrag(it->second);
}

void EventSystem::ProcessDrag(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* drag = d.pointerDrag.get();
    if (!drag) return;
    if (!d.dragging && (!d.useDragThreshold ||
                        Distance(d.position, d.pressPosition) >= static_cast<float>(pixelDragThreshold))) {
        d.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    }
    if (!d.dragging) return;
    // A drag of another object than the pressed one takes the press over:
    // the pressed object is let go and will not be clicked.
    if (GameObject* pressed = d.pointerPress.get(); pressed && pressed != d.pointerDrag.get()) {
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    }
    Execute<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(Vector2 position, int32_t pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end() || !it->second.down) return;
    Move(position, pointerId);
    it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    FinishPress(it->second, true);
}

void EventSystem::Cancel(int32_t pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end() || !it->second.down) return;
    FinishPress(it->second, false);
}

GameObject* EventSystem::FinishPress(Pointer& p, bool click) {
    // Work on a copy: handlers may press again with the same id.
    PointerEventData d = p.data;
    pointers_.erase(d.pointerId);

    d.delta = {0, 0};
    GameObject* over = click ? Raycast(d.position) : nullptr;
    d.pointerEnter = over;
    GameObject* pressed = d.pointerPress.get();
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });

    GameObject* clicked = nullptr;
    if (click && d.eligibleForClick && pressed && pressed == FindHandlerObject<IPointerClickHandler>(over)) {
        d.clickCount = 1;
        if (Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(d); }))
            clicked = pressed;
    }
    if (d.dragging)
        Execute<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    return clicked;
}

void EventSystem::Scroll(Vector2 position, Vector2 steps) {
    GameObject* target = FindHandlerObject<IScrollHandler>(Raycast(position));
    if (!target) return;
    PointerEventData d;
    d.pointerId = -1;
    d.position = position;
    d.delta = steps;
    d.pointerEnter = target;
    Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(d); });
}

bool EventSystem::Click(GameObject* object) {
    if (!object || !object->activeInHierarchy()) {
        Debug::LogWarning("click on '" + (object ? object->Path() : std::string("(none)")) + "': not active");
        return false;
    }
    RectTransform* rt = object->GetComponent<RectTransform>();
    if (!rt) {
        Debug::LogWarning("click on '" + object->Path() + "': it has no RectTransform");
        return false;
    }
    const Vector2 centre = rt->ScreenPoint({0.5f, 0.5f});
    const int32_t id = nextClickPointer_++;
    const Ref<GameObject> target = object;
    // Judged before the click: a handler may well disable its own button.
    const Ref<GameObject> under = FindHandlerObject<IPointerClickHandler>(Raycast(centre));
    const Selectable* underWidget = under ? under->GetComponent<Selectable>() : nullptr;
    const bool underInteractable = !underWidget || underWidget->IsInteractable();
    Press(centre, id);
    GameObject* clicked = nullptr;
    if (auto it = pointers_.find(id); it != pointers_.end()) clicked = FinishPress(it->second, true);
    const Selectable* selectable = clicked ? clicked->GetComponent<Selectable>() : nullptr;
    const bool ignored = clicked == under.get() ? !underInteractable : selectable && !selectable->IsInteractable();
    if (clicked && !ignored && target && (clicked == target.get() || IsUnder(target.get(), clicked))) return true;
    GameObject* top = Raycast(centre);
    std::string what = ignored   ? "'" + clicked->Path() + "' is not interactable"
                       : clicked ? "it went to '" + clicked->Path() + "'"
                       : top     ? "'" + top->Path() + "' is on top and takes no click"
                                 : "nothing there takes clicks";
    Debug::LogWarning("click on '" + (target ? target->Path() : std::string("(destroyed)")) + "' at (" +
                      std::to_string(static_cast<int>(centre.x)) + ", " + std::to_string(static_cast<int>(centre.y)) +
                      ") did not reach it: " + what);
    return false;
}

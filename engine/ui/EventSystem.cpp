/*
 * Turns touches, wheel steps and direct calls into handler calls on interface objects. A press
 * makes an entry in pointers_ under its id, moves update that entry and may start a drag, and
 * FinishPress takes it out again for a release or a cancel. Each step finds its target by
 * raycasting and then climbing to the nearest object with a fitting handler. Handlers run in the
 * middle of these steps and may press or release themselves, so entries are looked up again by id
 * after calls that could have removed them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace {
// Ended presses whose entries are kept for the next ones: fingers at once.
constexpr std::size_t kSparePointers = 10;
// Handler calls nested deeper than this (a handler clicking) grow lists of their own.
constexpr std::size_t kExecuteDepthsReserved = 2;
constexpr std::size_t kHandlersReserved = 8;  // on one object

float Distance(Vector2 a, Vector2 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

// An object counts as under itself, since the walk starts at its own transform; a null object is
// under nothing.
bool IsUnder(const GameObject* object, const GameObject* ancestor) {
    for (const Transform* t = object ? object->transform : nullptr; t; t = t->parent())
        if (t->gameObject == ancestor) return true;
    return false;
}
}  // namespace

EventSystem::EventSystem() {
    // The first presses' entries are made here; a node can only be taken out of a map.
    for (int32_t id = 0; id < static_cast<int32_t>(kSparePointers); ++id) pointers_.try_emplace(id);
    sparePointers_.reserve(kSparePointers);
    while (!pointers_.empty()) sparePointers_.push_back(pointers_.extract(pointers_.begin()));
    // One list is made ready per nesting depth; Execute adds further ones when handlers nest
    // deeper.
    for (std::size_t i = 0; i < kExecuteDepthsReserved; ++i) targetLists_.emplace_back().reserve(kHandlersReserved);
    rayCanvases_.reserve(kCanvasesReserved);
    rayGraphics_.reserve(kGraphicsReserved);
    seenFingers_.reserve(kSparePointers);
    lostFingers_.reserve(kSparePointers);
}

EventSystem* EventSystem::current() {
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->GetSystem<EventSystem>() : nullptr;
}

// ---------------------------------------------------------------- raycasts

template <class F>
void EventSystem::VisitHits(Vector2 position, F&& hit) const {
    // Both lists come back to front, so they are walked in reverse to meet the topmost graphic
    // first. Masks with a hidden graphic are asked for as well, because they still take pointers.
    // The lists are members shared by all raycasts, so hit must not raycast itself: that would
    // refill the list being walked here.
    Canvas::SortingRoots(rayCanvases_);
    for (auto c = rayCanvases_.rbegin(); c != rayCanvases_.rend(); ++c) {
        rayGraphics_.clear();
        (*c)->AppendGraphicsInDrawOrder(rayGraphics_, true);
        for (auto g = rayGraphics_.rbegin(); g != rayGraphics_.rend(); ++g)
            if ((*g)->raycastTarget && CanvasGroup::GroupBlocksRaycasts((*g)->gameObject) && (*g)->Raycast(position))
                if (!hit(*g)) return;
    }
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 position) const {
    std::vector<Graphic*> hits;
    VisitHits(position, [&](Graphic* g) {
        hits.push_back(g);
        return true;
    });
    return hits;
}

Graphic* EventSystem::RaycastGraphic(Vector2 position) const {
    Graphic* top = nullptr;
    VisitHits(position, [&](Graphic* g) {
        top = g;
        // Returning false ends the walk at the first hit, which is the topmost one.
        return false;
    });
    return top;
}

GameObject* EventSystem::Raycast(Vector2 position) const {
    Graphic* g = RaycastGraphic(position);
    return g ? g->gameObject : nullptr;
}

bool EventSystem::IsPointerOverGameObject(int32_t pointerId) const {
    // Any negative id asks about the mouse position. Other ids are looked for among Input's
    // touches first and then in pointers_, which also finds presses made by direct calls, at their
    // last known position.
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
    // With followInput off, presses that came from touches are not ended here either, as the check
    // for lost fingers is skipped too.
    if (!followInput) return;
    std::vector<int32_t>& seen = seenFingers_;
    seen.clear();
    for (const Touch& t : Input::touches()) {
        seen.push_back(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began:
                Press(t.position, t.fingerId);
                // Looked up again because a handler called by Press may already have ended it. The
                // mark is what lets the check below tell touch presses from those made by direct
                // calls, which no touch backs and which must stay down.
                if (auto it = pointers_.find(t.fingerId); it != pointers_.end()) it->second.fromInput = true;
                break;
            case TouchPhase::Moved: Move(t.position, t.fingerId); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended: Release(t.position, t.fingerId); break;
            case TouchPhase::Canceled: Cancel(t.fingerId); break;
        }
    }
    // A finger Input no longer knows (its state was reset) ends without a click.
    std::vector<int32_t>& lost = lostFingers_;
    // The ids are gathered first, since Cancel takes entries out of pointers_ and would break a
    // loop running over it.
    lost.clear();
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
    // A second press of an id that is still down counts as a move, so the pressed object does not
    // get OnPointerDown twice without an OnPointerUp between.
    if (auto it = pointers_.find(pointerId); it != pointers_.end() && it->second.down) {
        Move(position, pointerId);
        return;
    }
    auto found = pointers_.find(pointerId);
    Pointer& p = found != pointers_.end() ? found->second : NewPointer(pointerId);
    // Starts from a blank entry, so no drag state or object of an earlier press carries over.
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

    // An object that only handles clicks still becomes the pressed object, which FinishPress needs
    // to compare with the release. The OnPointerDown call below then finds no handler on it and
    // does nothing.
    GameObject* pressed = FindHandlerObject<IPointerDownHandler>(hit);
    if (!pressed) pressed = FindHandlerObject<IPointerClickHandler>(hit);
    d.pointerPress = pressed;
    d.pointerDrag = FindHandlerObject<IDragHandler>(hit);

    Execute<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // The handlers may have released or replaced this pointer's entry.
    auto it = pointers_.find(pointerId);
    // If the press is already over, there is no drag left to prepare.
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
    // An unchanged position sends nothing, so a release at the last known place adds no extra
    // OnDrag.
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
    // With a threshold of 10, a press at (100, 100) moved to (106, 107) is about 9.2 pixels away
    // and does not drag yet; at (106, 108) it is exactly 10 and the drag begins. The distance is
    // taken from the press position, so many small moves add up. Once dragging is set, coming back
    // closer does not end it.
    if (!d.dragging && (!d.useDragThreshold ||
                        Distance(d.position, d.pressPosition) >= static_cast<float>(pixelDragThreshold))) {
        d.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    }
    if (!d.dragging) return;
    // A drag of another object than the pressed one takes the press over:
    // the pressed object is let go and will not be clicked.
    if (GameObject* pressed = d.pointerPress.get(); pressed && pressed != d.pointerDrag.get()) {
        // Both fields are changed before the handler runs. With pointerPress empty, FinishPress
        // sends no second OnPointerUp and no click, while the drag goes on to its OnEndDrag.
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    }
    Execute<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(Vector2 position, int32_t pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end() || !it->second.down) return;
    // The last stretch is handled as a move first, so a drag gets its final OnDrag, or even its
    // start, before the press ends. Its handlers may end the press themselves, hence the second
    // lookup.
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
    // The entry goes before any handler is called, so the id is already free for a new press. It
    // may be blanked or destroyed here, so p must not be used from this point on; everything below
    // reads the copy.
    ErasePointer(d.pointerId);

    d.delta = {0, 0};
    // A cancelled press is over nothing: handlers see an empty pointerEnter, and no click can
    // follow.
    GameObject* over = click ? Raycast(d.position) : nullptr;
    d.pointerEnter = over;
    GameObject* pressed = d.pointerPress.get();
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });

    GameObject* clicked = nullptr;
    // Both ends are compared by handler object, not by graphic: pressing a button's label and
    // releasing on its icon still clicks the button, when the button is the nearest handler for
    // both.
    if (click && d.eligibleForClick && pressed && pressed == FindHandlerObject<IPointerClickHandler>(over)) {
        d.clickCount = 1;
        if (Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(d); }))
            clicked = pressed;
    }
    // OnEndDrag comes last, after OnPointerUp and a possible click, and is sent for cancelled
    // drags too.
    if (d.dragging)
        Execute<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    return clicked;
}

EventSystem::Pointer& EventSystem::NewPointer(int32_t pointerId) {
    // With more presses at once than there are spares, the map allocates a new entry.
    if (sparePointers_.empty()) return pointers_[pointerId];
    Pointers::node_type node = std::move(sparePointers_.back());
    sparePointers_.pop_back();
    // A key can be changed only while its node is outside the map. The caller has checked that the
    // id is absent, so the insert takes the node.
    node.key() = pointerId;
    return pointers_.insert(std::move(node)).position->second;
}

void EventSystem::ErasePointer(int32_t pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    // At most kSparePointers entries are kept; those beyond that are freed.
    if (sparePointers_.size() < kSparePointers) {
        it->second = Pointer{};  // lets go of its references
        sparePointers_.push_back(pointers_.extract(it));
    } else {
        pointers_.erase(it);
    }
}

// A scroll is a single event without a press: it makes no entry in pointers_ and carries the id
// -1. Its pointerEnter is the object that handles the scroll, which may be a parent of the graphic
// hit, and delta holds the wheel steps rather than pixels.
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
    // Each call takes a fresh id, so a click made by a handler during another click does not meet
    // the outer one's entry.
    const int32_t id = nextClickPointer_++;
    const Ref<GameObject> target = object;
    // Judged before the click: a handler may well disable its own button.
    const Ref<GameObject> under = FindHandlerObject<IPointerClickHandler>(Raycast(centre));
    const Selectable* underWidget = under ? under->GetComponent<Selectable>() : nullptr;
    const bool underInteractable = !underWidget || underWidget->IsInteractable();
    Press(centre, id);
    GameObject* clicked = nullptr;
    // FinishPress is called directly because it returns the object clicked, which Release does not
    // pass on. The entry may be gone if a handler ended the press, and clicked then stays null.
    if (auto it = pointers_.find(id); it != pointers_.end()) clicked = FinishPress(it->second, true);
    const Selectable* selectable = clicked ? clicked->GetComponent<Selectable>() : nullptr;
    // The state noted before the press decides when the expected object was clicked. If the press
    // landed elsewhere, because a handler changed what is on top, only that object's present state
    // is known.
    const bool ignored = clicked == under.get() ? !underInteractable : selectable && !selectable->IsInteractable();
    // A click taken by a parent counts, so clicking a label inside a button succeeds; one taken by
    // a child of the object does not.
    if (clicked && !ignored && target && (clicked == target.get() || IsUnder(target.get(), clicked))) return true;
    // Raycast anew for the warning, so it names what is on top after the handlers have run.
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

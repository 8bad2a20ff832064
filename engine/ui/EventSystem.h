#pragma once
// Routes pointers to the interface. Each frame (after InputSystem) it reads
// Input's touches (the mouse is finger 0) and, for each pointer:
//   press   -> the topmost raycast target under it; OnPointerDown to the
//              first IPointerDownHandler from that object up its parents
//              (or the first click handler when none takes the press)
//   move    -> once past pixelDragThreshold: OnBeginDrag, then OnDrag for
//              every move, to the first IDragHandler up from the press hit;
//              a drag taken by another object than the pressed one cancels
//              the press (OnPointerUp, no click)
//   release -> OnPointerUp to the pressed object, then OnPointerClick when
//              released over the same object (its first click handler up the
//              chain), then OnEndDrag
// The topmost target is by canvas sortingOrder, then draw order (later
// siblings and children on top). Raycast targets are graphics that are
// active and enabled, have raycastTarget set, lie inside their masks and are
// not under a canvas group that blocks no raycasts. Handlers are sent to
// only while active and enabled.
//
// The scenario runner and tests use Press/Move/Release/Click directly; they
// act at once, outside the frame.
//
// Positions are screen pixels, origin top-left, y down.

#include <deque>
#include <map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeCast.h"
#include "engine/ui/PointerEventData.h"

class Canvas;
class Graphic;

class EventSystem : public EngineSystem {
public:
    static constexpr int kOrder = -900;  // after InputSystem (-1000)

    int32_t pixelDragThreshold = 10;
    bool followInput = true;  // false: only the direct calls below drive it

    EventSystem();

    // The running runtime's event system, or null.
    static EventSystem* current();

    void BeginFrame() override;
    int order() const override { return kOrder; }
    void SceneUnloading(Scene& scene) override;

    // --- pointer actions, effective at once ---
    void Press(Vector2 position, int32_t pointerId = 0);
    void Move(Vector2 position, int32_t pointerId = 0);
    void Release(Vector2 position, int32_t pointerId = 0);
    // Ends a press without a click (the system took the finger).
    void Cancel(int32_t pointerId = 0);
    void Scroll(Vector2 position, Vector2 steps);
    // Press and release at the object's rectangle centre, using a pointer id
    // of its own. True when the click reached a handler on the object or on
    // one of its parents; false (with a warning) when the object is inactive,
    // has no rectangle, is not interactable, or something else is on top.
    bool Click(GameObject* object);

    // --- queries ---
    // The topmost raycast target at the point, or null.
    GameObject* Raycast(Vector2 position) const;
    Graphic* RaycastGraphic(Vector2 position) const;
    // Every raycast target at the point, topmost first.
    std::vector<Graphic*> RaycastAll(Vector2 position) const;
    // Whether a pointer (any pointer with -1) is over a raycast target.
    bool IsPointerOverGameObject(int32_t pointerId = -1) const;
    // The press data of a pointer that is down, or null.
    const PointerEventData* PointerData(int32_t pointerId) const;

    // The nearest object, from `from` up its parents, that is active and has
    // an enabled component implementing H; null when none.
    template <class H>
    static GameObject* FindHandlerObject(GameObject* from);
    // The first such component on that object.
    template <class H>
    static H* FindHandler(GameObject* from, GameObject** holder = nullptr);

private:
    struct Pointer {
        PointerEventData data;
        bool down = false;
        bool fromInput = false;  // pressed by an Input touch, so it ends when the touch is gone
    };
    // Calls `call` on every enabled H of the object, re-checking each before
    // its call (an earlier one may disable or destroy it). False when none.
    template <class H, class F>
    bool Execute(GameObject* object, F&& call);
    // The entry of a pointer that is not in pointers_, made from a spare one when there is one.
    Pointer& NewPointer(int32_t pointerId);
    void ErasePointer(int32_t pointerId);
    void ProcessDrag(Pointer& p);
    // Ends the press: OnPointerUp, the click when `click` and over the pressed
    // object, OnEndDrag. Returns the object clicked, or null.
    GameObject* FinishPress(Pointer& p, bool click);
    // Calls `hit` with each raycast target at the point, topmost first,
    // until it returns false.
    template <class F>
    void VisitHits(Vector2 position, F&& hit) const;

    using Pointers = std::map<int32_t, Pointer>;
    Pointers pointers_;
    // Entries of ended presses, given to the next ones: a press allocates
    // nothing, and entries stay where they are while handlers press and release.
    std::vector<Pointers::node_type> sparePointers_;
    // The handlers an Execute calls, one list per nesting depth (a handler
    // may click); a deque keeps the outer lists in place.
    std::deque<std::vector<Ref<Component>>> targetLists_;
    std::size_t executeDepth_ = 0;
    std::vector<int32_t> seenFingers_;  // BeginFrame's, kept for their capacity
    std::vector<int32_t> lostFingers_;
    // Room for a raycast's canvases and graphics, kept for its capacity: the
    // pointer's raycasts of a steady frame allocate nothing.
    mutable std::vector<Canvas*> rayCanvases_;
    mutable std::vector<Graphic*> rayGraphics_;
    int32_t nextClickPointer_ = 1000;  // ids of Click()'s own presses
};

template <class H>
GameObject* EventSystem::FindHandlerObject(GameObject* from) {
    GameObject* holder = nullptr;
    FindHandler<H>(from, &holder);
    return holder;
}

template <class H>
H* EventSystem::FindHandler(GameObject* from, GameObject** holder) {
    for (Transform* t = from ? from->transform : nullptr; t; t = t->parent()) {
        GameObject* go = t->gameObject;
        if (!go->activeInHierarchy()) continue;
        Component* c = go->FindComponent<Component>(
            [](Component& c) { return c.isEnabled() && TypeCast<H, Component>::Of(&c) != nullptr; });
        if (!c) continue;
        if (holder) *holder = go;
        return TypeCast<H, Component>::Of(c);
    }
    return nullptr;
}

template <class H, class F>
bool EventSystem::Execute(GameObject* object, F&& call) {
    if (!object || !object->activeInHierarchy()) return false;
    std::vector<Ref<Component>>& targets =
        executeDepth_ < targetLists_.size() ? targetLists_[executeDepth_] : targetLists_.emplace_back();
    ++executeDepth_;
    object->ForEachComponent<Component>([&targets](Component& c) {
        if (TypeCast<H, Component>::Of(&c)) targets.emplace_back(&c);
    });
    bool any = false;
    for (const Ref<Component>& r : targets) {
        Component* c = r.get();
        if (!c || !c->isEnabled() || !c->gameObject->activeInHierarchy()) continue;
        call(*TypeCast<H, Component>::Of(c));
        any = true;
    }
    targets.clear();
    --executeDepth_;
    return any;
}

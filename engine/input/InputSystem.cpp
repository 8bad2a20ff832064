/*
 * Replays the queued events in order onto Input's static state, which it may write as a friend.
 * BeginFrame first saves the previous keys and buttons and retires finished touches, then applies
 * the events, and last derives the filtered stick, the left button and the mouse position from the
 * result. An event that would flip the same pointer, key or button a second time in one frame goes
 * back into the queue, together with the later events for it, so quick taps spread over several
 * frames instead of vanishing.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <set>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace {
// Works on the stick's length rather than on each axis, which keeps its direction, and rescales so
// that the output grows from 0 at the edge of the dead zone. With the zone at 0.15, a raw (0.575,
// 0) gives 0.425 / 0.85 = 0.5, so (0.5, 0). Lengths above 1, as in the corners, come back to 1.
// The early return also keeps a zero length out of the division.
Vector2 ApplyDeadZone(Vector2 raw) {
    float len = std::sqrt(raw.x * raw.x + raw.y * raw.y);
    if (len < Input::kStickDeadZone) return {0, 0};
    float scaled = std::min(1.0f, (len - Input::kStickDeadZone) / (1.0f - Input::kStickDeadZone));
    return raw * (scaled / len);
}

bool Gone(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }
}  // namespace

// Events a device queued before the system existed (controllers found at
// start-up) are kept for the first frame.
InputSystem::InputSystem() { Input::ResetState(); }

InputSystem::~InputSystem() { Input::Reset(); }

void InputSystem::BeginFrame() {
    const double now = Time::realtimeAsDouble();
    // Must come before the events are applied, because the edge queries compare against these
    // copies.
    std::copy(std::begin(Input::keys_), std::end(Input::keys_), std::begin(Input::keysPrev_));
    std::copy(std::begin(Input::mouse_), std::end(Input::mouse_), std::begin(Input::mousePrev_));
    Input::scrollDelta_ = {0, 0};

    auto& touches = Input::touches_;
    // Finished touches have been visible for one frame and leave now. Their times are erased
    // first, while the list still tells which fingers they were.
    for (const Touch& t : touches)
        if (Gone(t)) lastChange_.erase(t.fingerId);
    std::erase_if(touches, Gone);
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    auto find = [&](int32_t id) -> Touch* {
        for (Touch& t : touches)
            if (t.fingerId == id) return &t;
        return nullptr;
    };
    auto touched = [&](Touch& t) {
        t.deltaTime = static_cast<float>(now - lastChange_[t.fingerId]);
        lastChange_[t.fingerId] = now;
    };

    // A pointer or key that already changed state this frame keeps its later
    // events, in order, for the next frame.
    std::set<int32_t> changedPointers, deferredPointers;
    std::set<int> changedKeys, deferredKeys;
    std::vector<InputEvent> later;
    std::vector<InputEvent> queue;
    // Taking the events out leaves Input's queue empty, so an Enqueue during the loop cannot
    // disturb the iteration.
    queue.swap(Input::queue_);

    for (const InputEvent& e : queue) {
        using T = InputEvent::Type;
        switch (e.type) {
            case T::PointerDown:
            case T::PointerMove:
            case T::PointerUp:
            case T::PointerCancel: {
                if (deferredPointers.count(e.pointerId)) {
                    later.push_back(e);
                    break;
                }
                Touch* t = find(e.pointerId);
                // A finger that ended earlier in this frame is still listed. Treating it as absent
                // makes a new down count as a transition, which is then deferred.
                if (t && Gone(*t)) t = nullptr;
                // A down is a transition only if the finger is up, a move never is, and a release
                // or cancel is one. For down, up, down in one batch, this frame shows Began, the
                // next Ended and the third Began again.
                bool transition = e.type == T::PointerDown ? !t : e.type != T::PointerMove;
                if (transition && changedPointers.count(e.pointerId)) {
                    deferredPointers.insert(e.pointerId);
                    later.push_back(e);
                    break;
                }
                if (e.type == T::PointerDown) {
                    if (t) {  // a second down for a finger already down: a move
                        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                        t->deltaPosition += e.position - t->position;
                        t->position = e.position;
                        break;
                    }
                    Touch n;
                    n.fingerId = e.pointerId;
                    // Later moves update position but not rawPosition, which keeps the starting
                    // point.
                    n.position = n.rawPosition = e.position;
                    n.phase = TouchPhase::Began;
                    lastChange_[n.fingerId] = now;
                    touches.push_back(n);
                    changedPointers.insert(e.pointerId);
                } else if (!t) {
                    // Moves and releases of a finger that is not down carry nothing.
                } else if (e.type == T::PointerMove) {
                    // In the frame a touch begins, a move only shifts its position; the phase
                    // stays Began so that the start is not hidden.
                    if (t->phase != TouchPhase::Began) {
                        if (e.position != t->position) {
                            t->phase = TouchPhase::Moved;
                            touched(*t);
                        }
                        t->deltaPosition += e.position - t->position;
                    }
                    t->position = e.position;
                } else {
                    if (e.type == T::PointerUp) {
                        t->deltaPosition += e.position - t->position;
                        t->position = e.position;
                    }
                    t->phase = e.type == T::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
                    touched(*t);
                    changedPointers.insert(e.pointerId);
                }
                break;
            }
            case T::KeyDown:
            case T::KeyUp: {
                int k = static_cast<int>(e.key);
                if (k <= 0 || k >= Input::kKeys) break;
                bool down = e.type == T::KeyDown;
                // Repeating the current state is no change, so only an opposite event is deferred.
                // Once one is, the key's later events must follow it to stay in order.
                if (deferredKeys.count(k) || (changedKeys.count(k) && Input::keys_[k] != down)) {
                    deferredKeys.insert(k);
                    later.push_back(e);
                    break;
                }
                if (Input::keys_[k] != down) {
                    Input::keys_[k] = down;
                    changedKeys.insert(k);
                }
                break;
            }
            case T::MouseButton: {
                if (e.button < 1 || e.button >= Input::kMouseButtons) break;
                // Right becomes -2 and middle -3, which cannot clash with keys, whose values here
                // are above 0.
                int key = -1 - e.button;  // mouse buttons share the deferral sets with keys
                if (deferredKeys.count(key) || (changedKeys.count(key) && Input::mouse_[e.button] != e.down)) {
                    deferredKeys.insert(key);
                    later.push_back(e);
                    break;
                }
                if (Input::mouse_[e.button] != e.down) {
                    Input::mouse_[e.button] = e.down;
                    changedKeys.insert(key);
                }
                break;
            }
            case T::MouseHover: Input::mousePosition_ = e.position; break;
            case T::MouseScroll: Input::scrollDelta_ += Vector2(e.vector.x, e.vector.y); break;
            case T::Acceleration: Input::acceleration_ = e.vector; break;
            case T::ControllerStick: Input::stickRaw_ = {e.vector.x, e.vector.y}; break;
            case T::ControllerConnected:
                Input::controllerConnected_ = e.down;
                // No axis event need follow a disconnect, so without this the last deflection
                // would stay in force.
                if (!e.down) Input::stickRaw_ = {0, 0};
                break;
        }
    }
    // Events queued while the frame was processed (none today) stay after the deferred ones.
    later.insert(later.end(), Input::queue_.begin(), Input::queue_.end());
    Input::queue_.swap(later);

    Input::stick_ = ApplyDeadZone(Input::stickRaw_);

    // The left button follows the mouse finger, else the first real finger.
    const Touch* primary = find(0);
    if (!primary && !touches.empty()) primary = &touches.front();
    // A touch that ended this frame is still listed, so the button reads up while the position is
    // still where the finger lifted. Together with mousePrev_ this gives GetMouseButtonUp its one
    // frame.
    Input::mouse_[0] = primary && !Gone(*primary);
    if (primary) Input::mousePosition_ = primary->position;
}

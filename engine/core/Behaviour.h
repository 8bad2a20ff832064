#pragma once
// A component with an enabled switch and per-frame hooks. Game components
// derive from this.

#include <cstdint>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    // Runs OnEnable/OnDisable when the object is active. Disabling does not
    // end the component's routines.
    void enabled(bool value);
    bool isEnabled() const override { return enabled_; }
    bool isActiveAndEnabled() const;

    // Each fixed step, before the physics step; Time::deltaTime() is the step.
    virtual void FixedUpdate() {}
    // Once per frame, after the fixed steps. Behaviours enabled during a
    // pass join the next one, after their Start.
    virtual void Update() {}
    // Once per frame, after routines and tweens.
    virtual void LateUpdate() {}
    // After the physics step, once per entry of `other` into a trigger of
    // this object or of this object's rigid body into a trigger.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}

    // Runs the routine now up to its first wait; it is then owned by this
    // component and ends when this object is deactivated or destroyed. The
    // routine may come from any component's member function. Refused (with a
    // warning, and an empty handle) while the object is inactive.
    RoutineHandle StartCoroutine(Routine routine);
    // Only routines owned by this component; anything else is left alone.
    // A routine may stop itself: it is destroyed once it next suspends.
    void StopCoroutine(RoutineHandle routine);
    void StopAllCoroutines();

    // The runtime's per-frame passes, and the bit of each in a pass mask.
    enum Pass : uint8_t { FixedPass, UpdatePass, LatePass, kPasses };
    static constexpr uint8_t kEveryPass = (1 << kPasses) - 1;
    // The passes whose hook T overrides: only those call it. A hook that T
    // declares out of view (private) counts as overridden.
    template <class T> static constexpr uint8_t PassesOf() {
        constexpr bool fixed = requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>; };
        constexpr bool update = requires { requires std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>; };
        constexpr bool late = requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>; };
        return (fixed ? 0 : 1 << FixedPass) | (update ? 0 : 1 << UpdatePass) | (late ? 0 : 1 << LatePass);
    }

protected:
    Behaviour() { isBehaviour_ = true; }
    Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_) { isBehaviour_ = true; }

private:
    friend class Runtime;
    friend class GameObject;
    bool enabled_ = true;
    bool joined_ = false;                    // in the runtime's pass lists
    uint8_t passes_ = kEveryPass;            // the lists it joins: set from its type by AddComponent and clones
    int passIndex_[kPasses] = {-1, -1, -1};  // slot in each pass list, -1 when absent
    int routineCount_ = 0;  // running routines owned by this component
    friend class RoutineScheduler;
};

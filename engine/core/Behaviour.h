#pragma once
// A component with an enabled switch and per-frame hooks. Game components
// derive from this.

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

protected:
    Behaviour() { isBehaviour_ = true; }
    Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_) { isBehaviour_ = true; }

private:
    friend class Runtime;
    bool enabled_ = true;
    int updateIndex_ = -1;  // slot in the runtime's update list, -1 when absent
    int routineCount_ = 0;  // running routines owned by this component
    friend class RoutineScheduler;
};

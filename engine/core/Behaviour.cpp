/*
 * Implements the enabled switch and the routine calls of a component by passing them to the
 * runtime, which holds the pass lists and the scheduler.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

Behaviour::~Behaviour() {
    // The runtime forgets a behaviour before freeing it; this covers objects
    // freed some other way, so no list or routine is left pointing here.
    if (Runtime* rt = Runtime::TryCurrent()) {
        if (joined_) rt->ForgetBehaviour(this);
        if (routineCount_ > 0) rt->routines().StopAll(this);
    }
}

void Behaviour::enabled(bool value) {
    // Setting the same value does nothing, so the runtime hears of real changes only.
    if (value == enabled_) return;
    enabled_ = value;
    if (Runtime* rt = Runtime::TryCurrent()) rt->BehaviourEnabledChanged(this, value);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject && gameObject->activeInHierarchy(); }

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    // The object must be active, but the component may be disabled.
    if (!gameObject || !gameObject->activeInHierarchy()) {
        Debug::LogWarning("routine not started: object '" + (gameObject ? gameObject->Path() : std::string("?")) +
                          "' is inactive");
        return {};
    }
    return Runtime::Current().routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle routine) {
    // routineCount_ spares the scheduler call when nothing runs. Passing this limits the stop to
    // routines this component owns.
    if (routineCount_ > 0) Runtime::Current().routines().Stop(routine, this);
}

void Behaviour::StopAllCoroutines() {
    if (routineCount_ > 0) Runtime::Current().routines().StopAll(this);
}

#include "engine/core/Behaviour.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

void Behaviour::enabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    if (Runtime* rt = Runtime::TryCurrent()) rt->BehaviourEnabledChanged(this, value);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject && gameObject->activeInHierarchy(); }

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    if (!gameObject || !gameObject->activeInHierarchy()) {
        Debug::LogWarning("routine not started: object '" + (gameObject ? gameObject->Path() : std::string("?")) +
                          "' is inactive");
        return {};
    }
    return Runtime::Current().routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle routine) { Runtime::Current().routines().Stop(routine); }

void Behaviour::StopAllCoroutines() {
    if (routineCount_ > 0) Runtime::Current().routines().StopAll(this);
}

/*
 * Scales the turn by the frame's time, so 90 degrees per second gives 9 degrees in 0.1 s.
 */
#include "game/presentation/Spinner.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

void Spinner::Update() { transform->Rotate(degreesPerSecond * Time::deltaTime(), true); }

template <>
const bool ComponentTable<Spinner>::registered =
    ComponentRegistration<Spinner>("Spinner").Field("degreesPerSecond", &Spinner::degreesPerSecond).Commit();

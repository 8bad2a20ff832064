/*
 * Registers the fields of a cut-scene shot by name during static initialization; it uses a struct
 * registration because the record is plain data without component behaviour.
 */
#include "game/presentation/TransitionTween.h"

#include "engine/core/Transform.h"
#include "engine/reflect/StructRegistration.h"

namespace {
const bool registered = StructRegistration<Velkor::TransitionTween>("TransitionTween")
                            .Field("startingTransform", &Velkor::TransitionTween::startingTransform)
                            .Field("endingTransform", &Velkor::TransitionTween::endingTransform)
                            .Field("tweenDuration", &Velkor::TransitionTween::tweenDuration)
                            .Commit();
}

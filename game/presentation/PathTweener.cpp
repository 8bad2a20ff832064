/*
 * Builds one sequence over the waypoints on enable, appending a move and then a turn for each.
 */
#include "game/presentation/PathTweener.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/Tweens.h"

void PathTweener::OnEnable() {
    Sequence& path = Tweens::CreateSequence();
    path.SetTarget(transform);
    for (std::size_t i = 0; i < pathTransforms.size(); ++i) {
        Transform* waypoint = pathTransforms[i].get();
        // A missing waypoint is skipped but still counts in i, so with a duration of 1 the
        // waypoint at index 2 has a delay of 2 s even if index 1 is empty.
        if (!waypoint) continue;
        const float delay = tweenDuration * static_cast<float>(i);
        path.Append(Tweens::Move(transform, waypoint->position(), tweenDuration).SetDelay(delay));
        path.Append(Tweens::Rotate(transform, waypoint->eulerAngles(), tweenDuration).SetDelay(delay));
    }
}

template <>
const bool ComponentTable<PathTweener>::registered = ComponentRegistration<PathTweener>("PathTweener")
                            .Field("tweenDuration", &PathTweener::tweenDuration)
                            .Field("pathTransforms", &PathTweener::pathTransforms)
                            .Commit();

/*
 * Starts a tween on the camera's field of view each time the component is enabled. The start value
 * is read from the camera, so the zoom sets out from the current view; without a camera nothing
 * happens.
 */
#include "game/presentation/FOVChanger.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

void FOVChanger::OnEnable() {
    Camera* lens = camera.get();
    if (!lens) return;
    Ref<Camera> target = lens;
    Tweens::To([target] { return target->fieldOfView; }, [target](float v) { target->fieldOfView = v; }, targetFOV, 1)
        .SetUpdate(true)
        .SetTarget(lens);
}

template <>
const bool ComponentTable<FOVChanger>::registered = ComponentRegistration<FOVChanger>("FOVChanger")
                            .Field("targetFOV", &FOVChanger::targetFOV)
                            .Field("camera", &FOVChanger::camera)
                            .Commit();

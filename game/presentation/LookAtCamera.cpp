/*
 * Turns the object towards a camera, from Start or from Update depending on lookOnlyOnAwake. Both
 * go through LookCam, which is also registered as an operation and so can turn the object whatever
 * the flag says.
 */
#include "game/presentation/LookAtCamera.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"

void LookAtCamera::Start() {
    // The main camera is looked up only here; if there is none, LookCam returns without turning
    // anything.
    if (!lookAtCamera) lookAtCamera = Camera::main();
    if (lookOnlyOnAwake) LookCam();
}

void LookAtCamera::Update() {
    if (!lookOnlyOnAwake) LookCam();
}

void LookAtCamera::LookCam() {
    Camera* camera = lookAtCamera.get();
    if (!camera) return;
    const Vector3 to = camera->transform->position() - transform->position();
    if (Vec3::SqrMagnitude(to) == 0.0f) return;  // on the camera itself: no way to face
    transform->rotation(Quat::LookRotation(to, Vec3::up));
}

template <>
const bool ComponentTable<LookAtCamera>::registered = ComponentRegistration<LookAtCamera>("LookAtCamera")
                            .Field("lookAtCamera", &LookAtCamera::lookAtCamera)
                            .Field("lookOnlyOnAwake", &LookAtCamera::lookOnlyOnAwake)
                            .Op("LookCam", &LookAtCamera::LookCam)
                            .Commit();

/*
 * Runs the tour as a ring of callbacks: ChangeCamera plays a shot, its completion shows the fader
 * and starts NextCamera, and the end of the fade calls ChangeCamera again. The shared state is
 * index, which NextCamera advances and both PlaceAtStart and ChangeCamera read. PlaceAtStart has
 * to come before ChangeCamera, since the tweens set out from wherever the camera stands.
 */
#include "game/presentation/CutsceneTweener.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/presentation/TweenManager.h"

namespace Velkor {

namespace {
void ShowFader(const Ref<Image>& fader, bool value) {
    if (Image* image = fader.get()) image->gameObject->SetActive(value);
}
}  // namespace

void CutsceneTweener::OnEnable() {
    // The steps below index the list at 0 without a check of their own, so an empty list has to
    // stop here.
    if (CameraTransform.empty() || !cameraObject) {
        Debug::LogError("CutsceneTweener on '" + gameObject->Path() + "' needs a camera and at least one shot; no tour");
        return;
    }
    index = 0;
    PlaceAtStart();
    ChangeCamera();
}

void CutsceneTweener::PlaceAtStart() {
    Transform* camera = cameraObject.get();
    Transform* start = CameraTransform[static_cast<std::size_t>(index)].startingTransform.get();
    if (!camera || !start) return;
    camera->position(start->position());
    camera->rotation(start->rotation());
}

void CutsceneTweener::ChangeCamera() {
    Transform* camera = cameraObject.get();
    const TransitionTween& shot = CameraTransform[static_cast<std::size_t>(index)];
    Transform* end = shot.endingTransform.get();
    // The tour goes on only through the completion callback set below, so a shot without an end
    // transform is where it stops.
    if (!camera || !end) return;
    // Held as a Ref because the component may be gone by the time the sequence completes; the
    // callback tests it first.
    Ref<CutsceneTweener> self = this;
    Tweens::CreateSequence()
        .Append(Tweens::Move(camera, end->position(), shot.tweenDuration))
        .Join(Tweens::Rotate(camera, end->eulerAngles(), shot.tweenDuration))
        .SetTarget(camera)
        .OnComplete([self] {
            if (!self) return;
            // Showing it starts the fader's own preset.
            ShowFader(self->fader, true);
            self->StartCoroutine(self->NextCamera());
        });
}

Routine CutsceneTweener::NextCamera() {
    index += 1;
    // Wraps to the first shot: with three shots, index goes 0, 1, 2, then 3 becomes 0.
    if (index >= static_cast<int32_t>(CameraTransform.size())) index = 0;
    co_await WaitForSecondsRealtime(1);
    PlaceAtStart();
    // With no fader there is no fade to wait for, so the next shot starts right after the jump.
    Image* image = fader.get();
    if (!image) {
        ChangeCamera();
        co_return;
    }
    const float fadeBack = faderTweenManager ? faderTweenManager->duration : 1.0f;
    Ref<CutsceneTweener> self = this;
    Ref<Image> target = image;
    // The shot starts only when alpha has reached 0. The fader is deactivated first, so that
    // showing it after the next shot enables it afresh.
    Tweens::Fade([target] { return target->color; }, [target](Color c) { target->color = c; }, 0.0f, fadeBack)
        .SetTarget(image)
        .OnComplete([self] {
            if (!self) return;
            ShowFader(self->fader, false);
            self->ChangeCamera();
        });
}

}  // namespace Velkor

using Velkor::CutsceneTweener;

template <>
const bool ComponentTable<CutsceneTweener>::registered = ComponentRegistration<CutsceneTweener>("CutsceneTweener")
                            .Field("cameraObject", &CutsceneTweener::cameraObject)
                            .Field("CameraTransform", &CutsceneTweener::CameraTransform)
                            .Field("fader", &CutsceneTweener::fader)
                            .Field("faderTweenManager", &CutsceneTweener::faderTweenManager)
                            .Field("index", &CutsceneTweener::index)
                            .Commit();

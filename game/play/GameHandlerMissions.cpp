// The mission actions of the level controller: the objective reminder, the
// supply drop with its cut-scene, and the rescue markers revealed one by one.
// Every wait counts real time.

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/missions/DropSuppliesScript.h"
#include "game/missions/LevelHandler.h"
#include "game/missions/TutorialHandler.h"
#include "game/play/GameHandler.h"

namespace {
bool ActiveInScene(const Ref<GameObject>& object) {
    GameObject* go = object.get();
    return go && go->activeInHierarchy();
}

void SetActive(const Ref<GameObject>& object, bool value) {
    if (GameObject* go = object.get()) go->SetActive(value);
}

// The tutorial panel is up with a guidance line of more than a few characters.
bool TutorialSpeaking(const Ref<GameObject>& panel) {
    if (!ActiveInScene(panel)) return false;
    auto* tutorial = panel->GetComponent<TutorialHandler>();
    Text* line = tutorial ? tutorial->TutorialText.get() : nullptr;
    return line && line->text.size() > 5;
}
}  // namespace

Routine GameHandler::BuzzerObjecive() {
    co_await WaitForSecondsRealtime(5);
    Transform* buzzer = buzzerObj.get();
    if (!buzzer) co_return;

    // Out on unscaled time, so a paused game still sees the pulse; back in game time.
    Ref<Transform> target = buzzer;
    Tweens::Scale(buzzer, Vector3(1.5f), 1).SetUpdate(true).OnComplete([target] {
        if (Transform* t = target.get()) Tweens::Scale(t, Vector3(1), 1);
    });

    // The panels and the time scale as they are now: a pause or a finished level silences it.
    const bool running = Time::timeScale() > 0.5f && !ActiveInScene(LevelCompbg) && !ActiveInScene(LevelFailedbg);
    if (TutorialSpeaking(Tutorialbg) || running)
        if (auto* sound = buzzer->GetComponent<AudioSource>()) sound->Play();
}

void GameHandler::DropPacket() {
    SetActive(DropButton, false);
    StartCoroutine(DelayedDrop());
}

Routine GameHandler::DelayedDrop() {
    Ref<DropSuppliesScript> drop = dropInstance;
    if (!drop) {
        Debug::LogWarning("the drop button was pressed with no drop target reached");
        co_return;
    }
    if (PlaneNo >= 0 && static_cast<std::size_t>(PlaneNo) < drop->planes.size()) SetActive(drop->planes[static_cast<std::size_t>(PlaneNo)], true);
    SetActive(drop->cutsceneObject, true);
    PlaneUIManager(false);
    // The cut-scene's own camera shows the drop; the follow camera's listener stays on.
    Ref<Camera> followCamera;
    if (GameObject* rig = CameratargetScript.get()) followCamera = rig->GetComponentInChildren<Camera>();
    if (Camera* camera = followCamera.get()) camera->enabled(false);

    co_await WaitForSecondsRealtime(8);

    if (GameObject* plane = CurrentPlane())
        if (auto* body = plane->GetComponent<Rigidbody>()) body->isKinematic(false);
    if (Camera* camera = followCamera.get()) camera->enabled(true);
    PlaneUIManager(true);
    if (DropSuppliesScript* target = drop.get())
        if (GameObject* cutscene = target->cutsceneObject.get()) {
            cutscene->SetActive(false);
            // The set ends mirrored along its local X axis.
            Ref<Transform> t = cutscene->transform;
            const float mirrored = -cutscene->transform->localScale().x;
            Tweens::To([t] { return t ? t->localScale().x : 0.0f; },
                       [t](float x) {
                           if (Transform* tr = t.get()) {
                               Vector3 s = tr->localScale();
                               tr->localScale({x, s.y, s.z});
                           }
                       },
                       mirrored, 0.1f)
                .SetTarget(cutscene->transform);
        }
    if (LevelHandler* level = CurrentLevel(); level && RingCounter == level->TotalRings)
        StartCoroutine(Delay_LevCompHandler());
}

Routine GameHandler::RingInRescueLevel(int32_t index) {
    co_await WaitForSecondsRealtime(index + 1.0);
    LevelHandler* level = CurrentLevel();
    GameObject* markers = level ? level->RingsParent.get() : nullptr;
    if (markers && index < markers->transform->childCount())
        markers->transform->GetChild(index)->gameObject->SetActive(true);
}

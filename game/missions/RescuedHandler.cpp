/*
 * Plays a cut-scene in place of the flown aeroplane, then hands over to the level's completion.
 * OnTriggerEnter makes sure there is a controller before it starts Cutscene, whose first half
 * relies on that. The first half holds and hides things, the second, after a single wait, brings
 * them back. What the first half found is kept in Ref variables and tested again before use, as it
 * may be gone by then.
 */
#include "game/missions/RescuedHandler.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/play/GameHandler.h"

namespace {
void SetActive(const Ref<GameObject>& object, bool value) {
    if (GameObject* go = object.get()) go->SetActive(value);
}
}  // namespace

void RescuedHandler::OnTriggerEnter(Collider& other) {
    if (OnceHere || !other.CompareTag("Player")) return;
    if (!GameHandler::gh) {
        Debug::LogWarning("rescue point '" + gameObject->Path() + "' reached with no level controller in the scene");
        return;
    }
    OnceHere = true;
    StartCoroutine(Cutscene());
}

Routine RescuedHandler::Cutscene() {
    GameHandler* gh = GameHandler::gh.get();
    Ref<GameObject> plane = gh->CurrentPlane();
    // Only the direct parent is taken as the group; an aeroplane without a parent is held and
    // raised but not hidden.
    Ref<GameObject> group = plane && plane->transform->parent() ? plane->transform->parent()->gameObject : nullptr;

    // With no copy for this aeroplane the set shows without one.
    if (gh->PlaneNo >= 0 && static_cast<std::size_t>(gh->PlaneNo) < planes.size())
        SetActive(planes[static_cast<std::size_t>(gh->PlaneNo)], true);
    SetActive(cutsceneObject, true);
    // Only the look goes: this object keeps the routine running.
    if (auto* look = GetComponent<MeshRenderer>()) look->enabled(false);
    if (GameObject* p = plane.get()) {
        // Made kinematic before the move, so that physics does not pull the parked aeroplane down
        // again.
        if (auto* body = p->GetComponent<Rigidbody>()) body->isKinematic(true);
        p->transform->position(p->transform->position() + Vector3(0, kLift, 0));
    }
    gh->PlaneUIManager(false);
    Ref<Camera> camera;
    Ref<AudioListener> listener;
    // Camera and listener are found before the group is hidden and kept, so the second half
    // switches on the same ones.
    if (GameObject* rig = gh->CameratargetScript.get()) {
        camera = rig->GetComponentInChildren<Camera>();
        listener = rig->GetComponentInChildren<AudioListener>();
    }
    if (Camera* c = camera.get()) c->enabled(false);
    if (AudioListener* l = listener.get()) l->enabled(false);
    SetActive(group, false);

    co_await WaitForSeconds(duration);

    // The group returns before the body is released, so that the push below acts on an active
    // aeroplane.
    SetActive(group, true);
    if (AudioListener* l = listener.get()) l->enabled(true);
    if (Camera* c = camera.get()) c->enabled(true);
    // Fetched again instead of reusing `gh`, which may no longer be valid after the wait.
    GameHandler* controller = GameHandler::gh.get();
    if (controller) controller->PlaneUIManager(true);
    SetActive(cutsceneObject, false);
    if (GameObject* p = plane.get())
        if (auto* body = p->GetComponent<Rigidbody>()) {
            // A kinematic body ignores forces, so it is released before the push. The speed gained
            // is impulse over mass: 100 N·s gives a 50 kg body 2 m/s.
            body->isKinematic(false);
            body->AddForce(p->transform->forward() * kImpulse, ForceMode::Impulse);
        }
    if (controller) controller->StartCoroutine(controller->Delay_LevCompHandler());
}

template <>
const bool ComponentTable<RescuedHandler>::registered = ComponentRegistration<RescuedHandler>("RescuedHandler")
                            .Field("OnceHere", &RescuedHandler::OnceHere)
                            .Field("duration", &RescuedHandler::duration)
                            .Field("cutsceneObject", &RescuedHandler::cutsceneObject)
                            .Field("planeHolder", &RescuedHandler::planeHolder)
                            .Field("planes", &RescuedHandler::planes)
                            .Commit();

/*
 * Reports a failure to the level controller when a collider tagged "Player" enters. It keeps no
 * state; the controller tells whether an entry repeats one from the same physics step.
 */
#include "game/missions/LevelFail_Handler.h"

#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/play/GameHandler.h"

void LevelFail_Handler::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    GameHandler* gh = GameHandler::gh.get();
    if (!gh) {
        Debug::LogWarning("kill volume '" + gameObject->Path() + "' entered with no level controller in the scene");
        return;
    }
    if (gh->WaterLanding) return;
    // The controller is asked about the aeroplane as a whole, so two of its colliders entering
    // together name the same object.
    Rigidbody* body = other.attachedRigidbody();
    GameObject& aeroplane = body ? *body->gameObject : *other.gameObject;
    if (gh->FirstKillVolumeEntryThisStep(aeroplane)) gh->LevelFailed();
}

template <>
const bool ComponentTable<LevelFail_Handler>::registered =
    ComponentRegistration<LevelFail_Handler>("LevelFail_Handler").Commit();

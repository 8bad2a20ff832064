/*
 * Starts the level's completion when the aeroplane first enters the zone. An entry without a
 * controller leaves touchedDown_ false, so a later one can still count.
 */
#include "game/missions/IsGroundedCheck.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/play/GameHandler.h"

void IsGroundedCheck::OnTriggerEnter(Collider& other) {
    if (touchedDown_ || !other.CompareTag("Player")) return;
    GameHandler* gh = GameHandler::gh.get();
    if (!gh) {
        Debug::LogWarning("touchdown zone '" + gameObject->Path() + "' reached with no level controller in the scene");
        return;
    }
    touchedDown_ = true;
    if (auto* sound = GetComponent<AudioSource>()) sound->Play();
    // The routine runs on the controller, so it does not depend on this zone staying active.
    gh->StartCoroutine(gh->Delay_LevCompHandler());
}

template <>
const bool ComponentTable<IsGroundedCheck>::registered =
    ComponentRegistration<IsGroundedCheck>("IsGroundedCheck").Commit();

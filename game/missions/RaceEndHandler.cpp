/*
 * Starts the level's completion when a collider tagged "Player" first crosses the gate.
 */
#include "game/missions/RaceEndHandler.h"

#include "engine/core/Debug.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/play/GameHandler.h"

void RaceEndHandler::OnTriggerEnter(Collider& other) {
    if (OnceHere || !other.CompareTag("Player")) return;
    GameHandler* gh = GameHandler::gh.get();
    // This path leaves OnceHere false, so a later crossing can still finish the race.
    if (!gh) {
        Debug::LogWarning("finish gate '" + gameObject->Path() + "' crossed with no level controller in the scene");
        return;
    }
    gh->StartCoroutine(gh->Delay_LevCompHandler());
    OnceHere = true;
}

template <>
const bool ComponentTable<RaceEndHandler>::registered =
    ComponentRegistration<RaceEndHandler>("RaceEndHandler").Field("OnceHere", &RaceEndHandler::OnceHere).Commit();

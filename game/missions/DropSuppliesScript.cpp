/*
 * Prepares a drop when the aeroplane reaches the target: it hands itself to the controller, shows
 * the drop button, counts the target and freezes the aeroplane. The drop itself is not made here.
 * An entry with no controller in the scene leaves OnceHere unset, so the target can still be
 * reached later.
 */
#include "game/missions/DropSuppliesScript.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/missions/LevelHandler.h"
#include "game/flight/RequiredComponent.h"
#include "game/play/GameHandler.h"

void DropSuppliesScript::OnTriggerEnter(Collider& other) {
    if (OnceHere || !other.CompareTag("Player")) return;
    GameHandler* gh = GameHandler::gh.get();
    if (!gh) {
        Debug::LogWarning("drop target '" + gameObject->Path() + "' reached with no level controller in the scene");
        return;
    }
    LevelHandler* level = gh->CurrentLevel();

    // Set before the button appears, so the controller already holds this target when the button
    // can be pressed.
    gh->dropInstance = this;
    if (GameObject* button = gh->DropButton.get()) button->SetActive(true);
    gh->RingCounter += 1;
    if (level && level->isDropSupplies)
        if (auto* look = RequiredComponent<MeshRenderer>(*this, "MeshRenderer")) look->enabled(false);
    // Held until the drop cut-scene hands the aeroplane back.
    if (GameObject* plane = gh->CurrentPlane())
        if (auto* body = plane->GetComponent<Rigidbody>()) body->isKinematic(true);

    // The second of three targets reads "2/3"; with no current level the total is written as 0.
    if (Text* progress = gh->RingText.get())
        progress->text = std::to_string(gh->RingCounter) + "/" + std::to_string(level ? level->TotalRings : 0);
    if (auto* sound = RequiredComponent<AudioSource>(*this, "AudioSource")) sound->Play();
    OnceHere = true;
}

template <>
const bool ComponentTable<DropSuppliesScript>::registered = ComponentRegistration<DropSuppliesScript>("DropSuppliesScript")
                            .Field("cutsceneObject", &DropSuppliesScript::cutsceneObject)
                            .Field("planeHolder", &DropSuppliesScript::planeHolder)
                            .Field("planes", &DropSuppliesScript::planes)
                            .Field("OnceHere", &DropSuppliesScript::OnceHere)
                            .Commit();

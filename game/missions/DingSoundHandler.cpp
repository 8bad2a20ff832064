/*
 * Counts a ring on the controller's shared RingCounter, updates the progress text and the ring's
 * look, and decides from the new count whether the level is complete. The counter is raised first
 * because both the text and the completion test use it.
 */
#include "game/missions/DingSoundHandler.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/missions/LevelHandler.h"
#include "game/flight/RequiredComponent.h"
#include "game/play/GameHandler.h"

void DingSoundHandler::OnTriggerEnter(Collider& other) {
    if (OnceHere || !other.CompareTag("Player")) return;
    GameHandler* gh = GameHandler::gh.get();
    if (!gh) {
        Debug::LogWarning("ring '" + gameObject->Path() + "' passed with no level controller in the scene");
        return;
    }
    LevelHandler* level = gh->CurrentLevel();
    const bool collector = level && level->isRingCollectorLevel;
    // Without a current level the ring still counts, shown as "1/0" for the first, but it
    // completes nothing unless it is marked final.
    const int32_t total = level ? level->TotalRings : 0;

    gh->RingCounter += 1;
    if (collector && transform->childCount() > 0) transform->GetChild(0)->gameObject->SetActive(false);
    if (Text* progress = gh->RingText.get())
        progress->text = std::to_string(gh->RingCounter) + "/" + std::to_string(total);
    if (auto* look = RequiredComponent<MeshRenderer>(*this, "MeshRenderer")) look->material = GreenMaterial;
    if (auto* ding = RequiredComponent<AudioSource>(*this, "AudioSource")) ding->Play();
    OnceHere = true;

    // Tested after the increment: with TotalRings at 5 the fifth ring matches, and a sixth would
    // not start the sequence again. A final ring passes at any count and in any kind of level.
    if ((total == gh->RingCounter && collector) || isFinal) StartCoroutine(gh->Delay_LevCompHandler());
}

template <>
const bool ComponentTable<DingSoundHandler>::registered = ComponentRegistration<DingSoundHandler>("DingSoundHandler")
                            .Field("isFinal", &DingSoundHandler::isFinal)
                            .Field("OnceHere", &DingSoundHandler::OnceHere)
                            .Field("GreenMaterial", &DingSoundHandler::GreenMaterial)
                            .Commit();

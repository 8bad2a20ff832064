/*
 * Counts a star on its first entry, both in the saved total and in the controller's count for the
 * level, and plays its sound and animation. OnceHere is set in the same call, so a second collider
 * of the aeroplane adds nothing.
 */
#include "game/missions/StarHandler.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/flight/RequiredComponent.h"
#include "game/progress/MyGameConstants.h"
#include "game/progress/SavedCounter.h"
#include "game/play/GameHandler.h"
#include "game/presentation/PopAnimation.h"

void StarHandler::OnTriggerEnter(Collider& other) {
    if (OnceHere || !other.CompareTag("Player")) return;

    // Saved before the controller is looked up, so the total rises even in a scene without one.
    Stars = SavedCounter::Add(MyGameConstants::Stars, 1);

    if (auto* chime = RequiredComponent<AudioSource>(*this, "AudioSource")) chime->Play();
    if (auto* clip = RequiredComponent<PopAnimation>(*this, "PopAnimation")) clip->Play();
    StartCoroutine(Vanish());

    OnceHere = true;
    if (GameHandler* gh = GameHandler::gh.get()) gh->starsCollectedCount += 1;
    else Debug::LogWarning("star '" + gameObject->Path() + "' taken with no level controller in the scene");
}

Routine StarHandler::Vanish() {
    co_await WaitForSeconds(1);
    // Only the renderer is switched off; the object itself stays active.
    if (auto* look = GetComponent<MeshRenderer>()) look->enabled(false);
}

template <>
const bool ComponentTable<StarHandler>::registered = ComponentRegistration<StarHandler>("StarHandler")
                            .Field("Stars", &StarHandler::Stars)
                            .Field("OnceHere", &StarHandler::OnceHere)
                            .Commit();

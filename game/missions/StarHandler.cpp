#include "game/missions/StarHandler.h"

#include <cstdint>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/MeshRenderer.h"
#include "game/flight/RequiredComponent.h"
#include "game/progress/MyGameConstants.h"
#include "game/play/GameHandler.h"
#include "game/presentation/PopAnimation.h"

void StarHandler::OnTriggerEnter(Collider& other) {
    if (OnceHere || !other.CompareTag("Player")) return;

    // A saved count at the top of the range (an edited store) stays there.
    const int32_t saved = PlayerPrefs::GetInt(MyGameConstants::Stars, 0);
    if (saved == std::numeric_limits<int32_t>::max())
        Debug::LogWarning("saved stars are at the integer limit; they stay there");
    Stars = saved == std::numeric_limits<int32_t>::max() ? saved : saved + 1;
    PlayerPrefs::SetInt(MyGameConstants::Stars, Stars);

    if (auto* chime = RequiredComponent<AudioSource>(*this, "AudioSource")) chime->Play();
    if (auto* clip = RequiredComponent<PopAnimation>(*this, "PopAnimation")) clip->Play();
    StartCoroutine(Vanish());

    OnceHere = true;
    if (GameHandler* gh = GameHandler::gh.get()) gh->starsCollectedCount += 1;
    else Debug::LogWarning("star '" + gameObject->Path() + "' taken with no level controller in the scene");
}

Routine StarHandler::Vanish() {
    co_await WaitForSeconds(1);
    if (auto* look = GetComponent<MeshRenderer>()) look->enabled(false);
}

namespace {
const bool registered = ComponentRegistration<StarHandler>("StarHandler")
                            .Field("Stars", &StarHandler::Stars)
                            .Field("OnceHere", &StarHandler::OnceHere)
                            .Commit();
}

// The failure flow of the level controller: the first failure of an attempt
// opens the revive offer, a second one (or a declined offer) the final
// failure dialog with the game all but stopped. A level whose completion has
// begun no longer fails, and a failed level no longer completes.

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/play/GameHandler.h"
#include "game/presentation/SoundManager.h"

namespace {
constexpr float kDialogTimeScale = 0.001f;  // the game is never stopped outright

// Shows one child of the failure panel and hides the other.
void ShowFailureChild(const Ref<GameObject>& panel, int shown) {
    GameObject* go = panel.get();
    if (!go) return;
    for (int child = 0; child < 2 && child < go->transform->childCount(); ++child)
        go->transform->GetChild(child)->gameObject->SetActive(child == shown);
}
}  // namespace

void GameHandler::LevelFailed() {
    if (completionStarted_ || failed_) return;
    if (GameObject* panel = LevelFailedbg.get()) panel->SetActive(true);
    if (isReviveShown) {
        FailTheLevel();
        return;
    }
    isReviveShown = true;
    // The time scale stays as it is: the offer's own timer holds the aeroplane.
    ShowFailureChild(LevelFailedbg, 1);
}

void GameHandler::FailTheLevel() {
    if (completionStarted_ || failed_) return;
    failed_ = true;
    SoundManager::SetMusic(Music::GamePlay, MusicState::Stop);
    SoundManager::PlayFX(FX::LevelFail);
    if (GameObject* plane = CurrentPlane())
        if (auto* engine = plane->GetComponent<AudioSource>()) engine->enabled(false);
    Time::timeScale(kDialogTimeScale);
    ShowFailureChild(LevelFailedbg, 0);
    SoundManager::PlayFX(FX::DialogBox);
}

void GameHandler::ShowAdsOnComplete() {}

bool GameHandler::FirstKillVolumeEntryThisStep(GameObject& aeroplane) {
    const float step = Time::fixedTime();
    if (killEntryAeroplane_.get() == &aeroplane && killEntryStep_ == step) return false;
    killEntryAeroplane_ = &aeroplane;
    killEntryStep_ = step;
    return true;
}

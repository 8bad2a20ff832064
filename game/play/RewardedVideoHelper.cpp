/*
 * Turns a watched rewarded video into the grant it was requested for. The button methods go
 * through Show, which records the purpose in rewardType, and the completion event later calls
 * Reward, which switches on it. Coins go to CoinsManager, a bonus is stored for the level's
 * completion to pay, and GameHandler decides on the double reward. A revive resumes the flight at
 * once but re-arms the crash detectors only after a wait, through DelayedDamage.
 */
#include "game/play/RewardedVideoHelper.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/ComponentRegistration.h"
#include "game/menu/MMScript.h"
#include "game/missions/HitBlastScript.h"
#include "game/play/DoubleRewardTimer.h"
#include "game/play/GameHandler.h"
#include "game/presentation/CoinsManager.h"
#include "game/presentation/SoundManager.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AdsUtility.h"

void RewardedVideoHelper::OnEnable() {
    // The callback checks a Ref instead of using a bare pointer, so an event that arrives after
    // this helper is gone grants nothing.
    subscription_ = AdsUtility::rewardedVideoCompleted().Subscribe([self = Ref<RewardedVideoHelper>(this)] {
        if (RewardedVideoHelper* helper = self.get()) helper->Reward();
    });
}

void RewardedVideoHelper::OnDisable() {
    AdsUtility::rewardedVideoCompleted().Unsubscribe(subscription_);
    subscription_ = 0;
}

void RewardedVideoHelper::ShowRewardedVideoForCoins() { Show(RewardType::Coins); }
void RewardedVideoHelper::ShowRewardedVideoForRewardedPercentage() { Show(RewardType::RewardPercentage); }
void RewardedVideoHelper::ShowRewardedVideoForRevive() { Show(RewardType::Revive); }
void RewardedVideoHelper::ShowRewardedVideoForDoubleReward() { Show(RewardType::DoubleReward); }

void RewardedVideoHelper::Show(RewardType purpose) {
    SoundManager::PlayFX(FX::ButtonClick);
    // Stored before the video is requested, since Reward reads it when the completion event
    // arrives.
    rewardType = purpose;
    AdsUtility::showRewardedVideo();
}

void RewardedVideoHelper::Reward() {
    switch (rewardType) {
        case RewardType::Revive:
            Revive();
            return;
        case RewardType::RewardPercentage:
            // RewardWithBonus reads this when the level completes: a reward of 500 pays 500 + 0.2
            // * 500 = 600, and the completion then sets it back to 0. It stays stored even when
            // there is no menu to start a level.
            PlayerPrefs::SetFloat(PrefKeys::WinRewardMultiplier, kRewardPercentage);
            if (MMScript* mm = MMScript::mm.get())
                mm->AcceptLevel();
            else
                Debug::LogWarning("RewardedVideoHelper: a reward bonus outside the main menu starts no level");
            return;
        case RewardType::Coins:
            // Saved at once by the count-up, so leaving during it loses nothing.
            if (CoinsManager* coins = CoinsManager::instance.get())
                coins->AddCoinsAnimation(kFreeCoins);
            else
                Debug::LogWarning("RewardedVideoHelper: no coin counter in this scene; the free coins are not paid");
            return;
        case RewardType::DoubleReward:
            DoubleReward();
            return;
    }
}

void RewardedVideoHelper::Revive() {
    GameHandler* gh = GameHandler::gh.get();
    if (!gh) {
        Debug::LogWarning("RewardedVideoHelper: a revive with no level controller in the scene");
        return;
    }
    Time::timeScale(1.0f);
    if (GameObject* panel = gh->LevelFailedbg.get()) panel->SetActive(false);
    if (GameObject* plane = gh->CurrentPlane()) {
        // Level, upright and heading back the way it came, clear of what it hit.
        Vector3 position = plane->transform->position();
        // A crash at height 12 with yaw 30 resumes at height 62 with yaw 210, pitch and roll 0.
        position.y += kReviveRise;
        plane->transform->position(position);
        plane->transform->eulerAngles({0, plane->transform->eulerAngles().y + 180.0f, 0});
        // Ends the hold that ReviveTimer::OnEnable put on the body; while kinematic it would not
        // answer to forces or gravity.
        if (auto* body = plane->GetComponent<Rigidbody>()) body->isKinematic(false);
        plane->SetActive(true);
    }
    StartCoroutine(DelayedDamage());
}

// Clearing `once` only after the wait gives the aeroplane time to get clear of what it hit. The
// controller is looked up after the wait, not before, because the scene may have changed
// meanwhile.
Routine RewardedVideoHelper::DelayedDamage() {
    co_await WaitForSecondsRealtime(kRearmSeconds);
    if (GameHandler* gh = GameHandler::gh.get())
        for (const Ref<HitBlastScript>& detector : gh->hitBlastScripts)
            if (HitBlastScript* d = detector.get()) d->once = false;
}

void RewardedVideoHelper::DoubleReward() {
    GameHandler* gh = GameHandler::gh.get();
    // PayDoubleReward refuses when no reward was paid yet, when it was already doubled or when it
    // was not positive, so the offer is hidden only after coins were added.
    if (!gh || !gh->PayDoubleReward()) return;
    if (GameObject* dialog = gh->LevelCompbg.get())
        if (auto* offer = dialog->GetComponentInChildren<DoubleRewardTimer>(true)) offer->gameObject->SetActive(false);
}

template <>
const bool ComponentTable<RewardedVideoHelper>::registered = ComponentRegistration<RewardedVideoHelper>("RewardedVideoHelper")
                            .Field("rewardType", &RewardedVideoHelper::rewardType)
                            .Op("ShowRewardedVideoForCoins", &RewardedVideoHelper::ShowRewardedVideoForCoins)
                            .Op("ShowRewardedVideoForRewardedPercentage",
                                &RewardedVideoHelper::ShowRewardedVideoForRewardedPercentage)
                            .Op("ShowRewardedVideoForRevive", &RewardedVideoHelper::ShowRewardedVideoForRevive)
                            .Op("ShowRewardedVideoForDoubleReward",
                                &RewardedVideoHelper::ShowRewardedVideoForDoubleReward)
                            .Commit();

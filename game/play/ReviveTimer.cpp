/*
 * Holds the current aeroplane still by making its body kinematic when the offer is enabled, and
 * starts the countdown. RewardedVideoHelper::Revive releases the body again; a decline goes to
 * GameHandler::FailTheLevel with the body still held.
 */
#include "game/play/ReviveTimer.h"

#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/play/GameHandler.h"
#include "game/presentation/SoundManager.h"

namespace {
constexpr float kDeedRise = 300;
}

void ReviveTimer::OnEnable() {
    StartCountdown(kDeedRise);
    if (GameHandler* gh = GameHandler::gh.get())
        if (GameObject* plane = gh->CurrentPlane())
            if (auto* body = plane->GetComponent<Rigidbody>()) body->isKinematic(true);
}

// FailTheLevel returns at once when a completion has begun or the level has already failed, so a
// repeated press only clicks.
void ReviveTimer::NoThanks() {
    SoundManager::PlayFX(FX::ButtonClick);
    if (GameHandler* gh = GameHandler::gh.get()) gh->FailTheLevel();
}

template <>
const bool ComponentTable<ReviveTimer>::registered = ComponentRegistration<ReviveTimer>("ReviveTimer")
                            .Field("clockTimer", &ReviveTimer::clockTimer)
                            .Field("deedButton", &ReviveTimer::deedButton)
                            .Field("cancelButton", &ReviveTimer::cancelButton)
                            .Field("timerTextSprite", &ReviveTimer::timerTextSprite)
                            .Op("NoThanks", &ReviveTimer::NoThanks)
                            .Commit();

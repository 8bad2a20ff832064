/*
 * Adds a random promotion card and a decline action to the shared countdown. Opening the offer
 * picks the card and then starts the base class's countdown; declining goes on to the completion
 * ads and hides the offer.
 */
#include "game/play/DoubleRewardTimer.h"

#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/play/GameHandler.h"
#include "game/presentation/SoundManager.h"

namespace {
constexpr float kDeedRise = 400;
}

void DoubleRewardTimer::OnEnable() {
    // With no cards the draw is skipped, as there is no index to choose; the countdown starts
    // either way.
    if (!crossPromotionCards.empty()) {
        // One card shows, also when the offer opens again.
        const auto pick = static_cast<std::size_t>(Random::Range(0, static_cast<int32_t>(crossPromotionCards.size())));
        // Every card is set, not just the chosen one: with three cards and pick 1, cards 0 and 2
        // are switched off.
        for (std::size_t i = 0; i < crossPromotionCards.size(); ++i)
            if (GameObject* card = crossPromotionCards[i].get()) card->SetActive(i == pick);
    }
    StartCountdown(kDeedRise);
}

void DoubleRewardTimer::NoThanks() {
    SoundManager::PlayFX(FX::ButtonClick);
    if (GameHandler* gh = GameHandler::gh.get()) gh->ShowAdsOnComplete();
    gameObject->SetActive(false);
}

// The first four fields are inherited, so their member pointers have the base type CountdownOffer.
template <>
const bool ComponentTable<DoubleRewardTimer>::registered = ComponentRegistration<DoubleRewardTimer>("DoubleRewardTimer")
                            .Field("clockTimer", &DoubleRewardTimer::clockTimer)
                            .Field("deedButton", &DoubleRewardTimer::deedButton)
                            .Field("cancelButton", &DoubleRewardTimer::cancelButton)
                            .Field("timerTextSprite", &DoubleRewardTimer::timerTextSprite)
                            .Field("crossPromotionCards", &DoubleRewardTimer::crossPromotionCards)
                            .Op("NoThanks", &DoubleRewardTimer::NoThanks)
                            .Commit();

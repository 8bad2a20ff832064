/*
 * Carries the daily reward from the check to the payout. Start runs DailyBonusCheck, which puts an
 * index in currentBonus and starts DisplayPanel; that waits for the menu, opens the panel and has
 * ArrangeCurrentBonus style the cards. GiveBonus ends the round by paying, recording the
 * collection and closing the panel. What lasts between rounds is the due flag, the time of the
 * last collection and the number of the next reward, all kept through Constants.
 */
#include "game/menu/DailyBonus.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/ComponentRegistration.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menu/MMScript.h"
#include "game/presentation/CoinsManager.h"
#include "game/presentation/SoundManager.h"
#include "game/progress/Constants.h"
#include "game/progress/DateTimeText.h"
#include "game/progress/TimeManagement.h"

namespace Velkor {

namespace {
// No menu script counts as not initialised, which keeps DisplayPanel waiting.
bool MenuInitialised() {
    MMScript* mm = MMScript::mm.get();
    return mm && mm->isInitialized;
}
}  // namespace

void DailyBonus::Start() { StartCoroutine(DailyBonusCheck()); }

Routine DailyBonus::DailyBonusCheck() {
    co_await WaitForSeconds(1);
    // Despite the name, 1 is the value that lets the check go on; GiveBonus stores 0 when a reward
    // is collected.
    if (Constants::GetDailyBonusDontShowAgain() != 1) co_return;
    // No recorded time means nothing was collected yet or the streak was just reset. The first
    // reward is offered without asking the timekeeper.
    if (!PlayerPrefs::HasKey(Constants::DAILY_BONUS_LAST_TIME)) {
        currentBonus = 0;
        StartCoroutine(DisplayPanel());
        co_return;
    }
    TimeManagement* keeper = TimeManagement::instance.get();
    if (!keeper) {
        Debug::LogWarning("DailyBonus: no timekeeper in this run, so no span to judge the streak by");
        co_return;
    }
    const int64_t days = TimeManagement::WholeDays(keeper->bonusTimeDifference);
    // Zero whole days matches neither branch, so the panel stays closed and the streak is kept.
    if (days == 1) {
        currentBonus = CheckedBonus(Constants::GetDailyBonusNumber());
        StartCoroutine(DisplayPanel());
    } else if (days >= 2) {
        ResetDailyBonus();
    }
}

// In a cycle of seven, a stored 6 is returned as it is, while 7 is logged and becomes 0. Only the
// returned index is corrected; the stored number stays until GiveBonus or ResetDailyBonus writes a
// new one.
int32_t DailyBonus::CheckedBonus(int32_t stored) const {
    if (stored >= 0 && static_cast<std::size_t>(stored) < dailyBonuses.size()) return stored;
    Debug::LogWarning("DailyBonus: the stored reward " + std::to_string(stored) + " is not one of the " +
                      std::to_string(dailyBonuses.size()) + " of the cycle; the cycle begins again");
    return 0;
}

// Deleting the time is what ends the round trip: the restarted check finds no key and offers
// reward 0 after another second, as long as the due flag is still 1. If the key stayed, the same
// span of two or more days would lead back here again.
void DailyBonus::ResetDailyBonus() {
    Constants::SetDailyBonusNumber(0);
    PlayerPrefs::DeleteKey(Constants::DAILY_BONUS_LAST_TIME);
    StartCoroutine(DailyBonusCheck());
}

// Offers a chosen reward directly, without looking at the due flag or the days passed.
void DailyBonus::SetupBonus(int32_t bonusNumber) {
    currentBonus = CheckedBonus(bonusNumber);
    StartCoroutine(DisplayPanel());
}

// However long the consent dialog takes: the panel never comes before it.
Routine DailyBonus::DisplayPanel() {
    while (!MenuInitialised()) co_await NextFrame();
    if (GameObject* panel = dailyBonusUIObject.get()) panel->SetActive(true);
    SoundManager::PlayFX(FX::Whoosh);
    ArrangeCurrentBonus();
}

void DailyBonus::ArrangeCurrentBonus() {
    for (std::size_t i = 0; i < dailyBonuses.size(); ++i) {
        const bool current = static_cast<int32_t>(i) == currentBonus;
        Button* card = dailyBonuses[i].bonusButton.get();
        if (card) card->interactable = current;
        // Done for cards without a button as well; SetColor returns early for those.
        SetColor(static_cast<int32_t>(i), current ? Color(1, 1, 1, 1) : Color(1, 1, 1, kDimmedAlpha));
        if (current && card)
            Tweens::Scale(card->transform, Vector3(kPulseScale, kPulseScale, kPulseScale), kPulseSeconds)
                .SetLoops(-1, LoopType::Yoyo);
    }
}

// Overwrites the colour instead of multiplying it, so after ArrangeCurrentBonus each image of a
// card is white with the card's alpha, whatever tint it had.
void DailyBonus::SetColor(int32_t index, Color newColor) {
    if (index < 0 || static_cast<std::size_t>(index) >= dailyBonuses.size()) return;
    Button* card = dailyBonuses[static_cast<std::size_t>(index)].bonusButton.get();
    if (!card) return;
    // The card's own image is among them.
    for (Image* image : card->gameObject->GetComponentsInChildren<Image>(true)) image->color = newColor;
}

void DailyBonus::GiveBonus(int32_t bonusID) {
    // The index comes from the button binding in the scene, so it is checked before it is used on
    // the list.
    if (bonusID < 0 || static_cast<std::size_t>(bonusID) >= dailyBonuses.size()) {
        Debug::LogWarning("DailyBonus: card " + std::to_string(bonusID) + " is not one of the " +
                          std::to_string(dailyBonuses.size()) + " rewards; nothing is given");
        return;
    }
    const Bonus& bonus = dailyBonuses[static_cast<std::size_t>(bonusID)];
    SoundManager::PlayFX(FX::ButtonClick);
    // The reward and the record of its collection are saved in one commit: a
    // game killed between them would offer the same card again and pay twice.
    PlayerPrefs::Transaction([&] {
        // Other reward types pay nothing here but still pass through the records below, so the
        // cycle moves on.
        if (bonus.bonusType == BonusType::Coins) {
            // Saved at once by the count-up, so leaving during it loses nothing.
            if (CoinsManager* coins = CoinsManager::instance.get())
                coins->AddCoinsAnimation(bonus.integer);
            else
                Debug::LogWarning("DailyBonus: no coin counter in this scene; the reward is not paid");
        }
        Constants::SetDailyBonusDontShowAgain(0);
        Constants::SetDailyBonusLastTime(DateTimeText::Now());
        // After the last reward the next day starts the cycle again.
        const bool last = static_cast<std::size_t>(bonusID) + 1 >= dailyBonuses.size();
        // With seven rewards, collecting card 2 stores 3, and collecting card 6 stores 0 because 6
        // + 1 reaches the size.
        Constants::SetDailyBonusNumber(last ? 0 : bonusID + 1);
    });
    // Only the view changes from here on, so this stays outside the transaction.
    if (Button* card = bonus.bonusButton.get()) card->interactable = false;
    if (GameObject* panel = dailyBonusUIObject.get()) panel->SetActive(false);
}

}  // namespace Velkor

using Velkor::DailyBonus;

// GiveBonus and SetupBonus are registered as operations that can be bound by name; the other
// public methods are not.
template <>
const bool ComponentTable<DailyBonus>::registered = ComponentRegistration<DailyBonus>("DailyBonus")
                            .Field("dailyBonusUIObject", &DailyBonus::dailyBonusUIObject)
                            .Field("dailyBonuses", &DailyBonus::dailyBonuses)
                            .Field("currentBonus", &DailyBonus::currentBonus)
                            .Op("GiveBonus", &DailyBonus::GiveBonus)
                            .Op("SetupBonus", &DailyBonus::SetupBonus)
                            .Commit();

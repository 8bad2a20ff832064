// The garage half of MMScript: the aeroplane on show, its statistics, the
// cards and the purchase.

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/MMScript.h"
#include "game/menu/PlaneBuyTutorial.h"
#include "game/progress/MyGameConstants.h"
#include "game/progress/PrefKeys.h"
#include "game/presentation/NumberFormat.h"
#include "game/presentation/SoundManager.h"

namespace {
void Show(const Ref<GameObject>& o, bool value) {
    if (GameObject* g = o.get()) g->SetActive(value);
}
// Lists filled in the scene may be shorter than the number of aeroplanes; an index outside one
// gives the fallback, such as 0, an empty text or an empty reference.
template <class T>
T At(const std::vector<T>& list, int32_t index, T fallback = T()) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)]
                                                                          : fallback;
}
void AdvanceTutorial() {
    if (PlaneBuyTutorial* tutorial = PlaneBuyTutorial::instance.get()) tutorial->AssignTask();
}
}  // namespace

bool MMScript::IsOwned(int32_t plane) {
    // Only a stored 1 counts as owned. The default differs for aeroplane 0, so an empty store
    // still leaves the player one to fly.
    return PlayerPrefs::GetInt(PrefKeys::UnlockedPlane(plane), plane == 0 ? 1 : 0) == 1;
}

// Puts one aeroplane on show and stores it as the current one, owned or not; ownership only
// decides whether the buy button appears.
void MMScript::PlaneSelector(int32_t PlaneNumber) {
    const bool tutorial = PlaneBuyTutorial::IsRunning();
    // During the tutorial only aeroplane 1 is accepted. Any other number returns before anything
    // is changed, including calls from Awake and CloseGarage.
    if (tutorial && PlaneNumber != 1) return;
    selectedPlane = PlaneNumber;
    if (Button* buy = Buy.get()) {
        buy->gameObject->SetActive(!IsOwned(PlaneNumber));
        Transform* t = buy->transform;
        if (Text* price = t->childCount() > 0 ? t->GetChild(0)->gameObject->GetComponent<Text>() : nullptr)
            price->text = "BUY " + NumberFormat::N0(At(PlanesCost, PlaneNumber));
    }
    SoundManager::PlayFX(FX::ButtonClick);
    PlayerPrefs::SetInt(MyGameConstants::CurrentPlane, PlaneNumber);
    // Visits every model, so the previous one and its highlight are switched off in the same pass
    // that shows the new one.
    for (std::size_t i = 0; i < Planes.size(); ++i) {
        const auto plane = static_cast<int32_t>(i);
        const bool shown = plane == PlaneNumber;
        Show(Planes[i], shown);
        if (shown) PlaneStatisitics(plane);
        Show(At(PlaneHighLighter, plane), shown);
        // Copies the scene's price into the store; aeroplanes beyond the end of the price list get
        // no entry.
        if (i < PlanesCost.size()) PlayerPrefs::SetInt(PrefKeys::PlaneCost(plane), PlanesCost[i]);
    }
    HeaderValues();
    if (tutorial) AdvanceTutorial();
}

// Only switches a highlight on; clearing the others is left to PlaneSelector. The parameter hides
// the member of the same name.
void MMScript::PlaneStatisitics(int32_t PlaneNo) {
    Show(At(PlaneHighLighter, PlaneNo), true);
    if (Image* bar = MaxSpeed.get()) bar->fillAmount = At(MaxSpeedValue, PlaneNo);
    if (Image* bar = Handling.get()) bar->fillAmount = At(HandlingValue, PlaneNo);
    if (Image* bar = Weight.get()) bar->fillAmount = At(WeightValue, PlaneNo);
    if (Text* t = SeatingCapacity.get()) t->text = std::to_string(At(SeatingCapacityValue, PlaneNo));
    if (Text* t = PlaneDescriptions.get()) t->text = At(PlaneDesTexts, PlaneNo);
}

void MMScript::BuyPlane() {
    SoundManager::PlayFX(FX::ButtonClick);
    const int32_t balance = PlayerPrefs::GetInt(MyGameConstants::Coins, 0);
    const int32_t price = At(PlanesCost, selectedPlane);
    // A balance equal to the price is enough: 500 coins for a price of 500 leaves 0.
    if (balance < price) {
        Show(NotEnoughCoins, true);
        HeaderValues();
    } else {
        CommitPurchase(selectedPlane, balance - price);
        UpdatePlaneUI();
        Show(planeBuyDialog, true);
    }
    AdvanceTutorial();
}

// Takes the finished balance, not the price: with 700 coins and a price of 500, BuyPlane passes
// 200.
void MMScript::CommitPurchase(int32_t plane, int32_t balance) {
    PlayerPrefs::Transaction([&] {
        PlayerPrefs::SetInt(PrefKeys::UnlockedPlane(plane), 1);
        PlayerPrefs::SetInt(MyGameConstants::Coins, balance);
    });
}

void MMScript::UpdatePlaneUI() {
    if (Button* buy = Buy.get()) buy->gameObject->SetActive(!IsOwned(selectedPlane));
}

void MMScript::CheckPlanes() {
    for (std::size_t i = 0; i < planesInteractable.size(); ++i)
        if (Button* card = planesInteractable[i].get()) card->interactable = IsOwned(static_cast<int32_t>(i));
}

// Gives the highest owned number, ignoring gaps: 0 and 2 owned gives 2. Aeroplane 0 needs no
// special default here, since the search starts from it.
int32_t MMScript::getLastUnlockedPlane() {
    int32_t last = 0;
    for (std::size_t i = 0; i < Planes.size(); ++i)
        if (PlayerPrefs::GetInt(PrefKeys::UnlockedPlane(static_cast<int32_t>(i)), 0) == 1) last = static_cast<int32_t>(i);
    return last;
}

void MMScript::OpenGarage() {
    // Remembers the way in, so CloseGarage can return to the main menu instead of the level
    // selection.
    isGarageFromMainMenu = true;
    AcceptLevel();
    Show(MainMenuBg, false);
}

void MMScript::CloseGarage() {
    SoundManager::PlayFX(FX::ButtonClick);
    if (isGarageFromMainMenu) {
        // Cleared on use, so a later visit from the level selection returns there.
        isGarageFromMainMenu = false;
        Show(PlaneSelectorBg, false);
        Show(MainMenuBg, true);
    } else {
        Show(LevelSelectorBg, true);
        Show(PlaneSelectorBg, false);
    }
    PlaneSelector(4);
}

// PlaneNo is the value Awake read, not the aeroplane selected since.
void MMScript::MMPlaneManager(bool value) { PlaneSelector(value ? 4 : PlaneNo); }

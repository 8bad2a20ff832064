// The menu half of MMScript: the opening screen, the header, the level
// choice and the load of the gameplay scene.

#include "game/menu/MMScript.h"

#include <algorithm>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/UrlOpener.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routines/WaitAwaiter.h"
#include "engine/scene_io/ContentSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/PlaneBuyTutorial.h"
#include "game/progress/MyGameConstants.h"
#include "game/progress/PrefKeys.h"
#include "game/presentation/SoundManager.h"

namespace {
// An empty reference is skipped, so screens that a scene leaves unset need no test at the calls.
void Show(const Ref<GameObject>& o, bool value) {
    if (GameObject* g = o.get()) g->SetActive(value);
}
// Asks about the hierarchy, not the object's own flag: a chapter's buttons left active under a
// hidden level screen do not count. An empty reference counts as inactive.
bool ActiveInHierarchy(const Ref<GameObject>& o) {
    GameObject* g = o.get();
    return g && g->activeInHierarchy();
}
}  // namespace

// The main menu is shown first as the default, and OpenStartScreen runs last so that it can
// replace it with the screen the stored flags ask for.
void MMScript::Awake() {
    mm = this;
    Show(MainMenuBg, true);
    // PlaneSelector also stores its argument as the current aeroplane. PlaneNo, read from the
    // store below, is therefore 4 unless a running tutorial refused the choice.
    PlaneSelector(4);
    LevelNo = PlayerPrefs::GetInt(MyGameConstants::CurrentLevel, 0);
    PlaneNo = PlayerPrefs::GetInt(MyGameConstants::CurrentPlane, 0);
    PlaneStatisitics(PlaneNo);
    HeaderValues();
    CheckLevels();
    OpenStartScreen();
}

// The first matching request wins: the purchase tutorial, then the chapter effect, then the screen
// asked for by the gameplay scene. A request passed over keeps its stored value for a later start.
// With none, the main menu that Awake showed stays open.
void MMScript::OpenStartScreen() {
    if (PlayerPrefs::GetInt(PrefKeys::PlaneBuyTutorial, 0) == 1) {
        // Moving from 1 to 2 marks the tutorial as started, so the next menu start does not open
        // it again.
        PlayerPrefs::SetInt(PrefKeys::PlaneBuyTutorial, 2);
        Show(planeBuyTutorial, true);
        Show(MainMenuBg, false);
        Show(PlaneSelectorBg, true);
        // The next flight is the highest open level.
        PlayerPrefs::SetInt(MyGameConstants::CurrentLevel, PlayerPrefs::GetInt(PrefKeys::UnlockedLevels, 1) - 1);
        return;
    }
    if (PlayerPrefs::GetInt(PrefKeys::ChapterUnlockEffect, 0) == 1) {
        // The 2 has two uses: it stops the effect from playing again, and it makes the return from
        // gameplay below open the second chapter.
        PlayerPrefs::SetInt(PrefKeys::ChapterUnlockEffect, 2);
        Show(chapterUnlockEffect, true);
        Show(Mode2, true);
        Show(Mode1, false);
        Show(LevelSelectorBg, true);
        Show(MainMenuBg, false);
        return;
    }
    // 1 asks for the level selection and 2 for the garage.
    const int32_t screen = PlayerPrefs::GetInt(PrefKeys::ComingFromGameplay, 0);
    if (screen == 1) {
        Show(MainMenuBg, false);
        Show(LevelSelectorBg, true);
        // A 1 cannot arrive here, since the branch above turns it into 2 and returns. That leaves
        // 0 for the first chapter and 2 for the second.
        const int32_t chapter = PlayerPrefs::GetInt(PrefKeys::ChapterUnlockEffect, 0);
        Show(Mode1, chapter == 0);
        Show(Mode2, chapter == 2);
        return;
    }
    if (screen == 2) {
        Show(MainMenuBg, false);
        Show(PlaneSelectorBg, true);
        // Looks for the lowest aeroplane not yet owned, the next one to buy: with 0, 1 and 3 owned
        // it is 2. If all are owned, it stays 0.
        int32_t firstNotOwned = 0;
        for (std::size_t i = 0; i < Planes.size(); ++i)
            if (!IsOwned(static_cast<int32_t>(i))) {
                firstNotOwned = static_cast<int32_t>(i);
                break;
            }
        // This replaces the 4 that Awake selected, in the store as well as on show; PlaneNo keeps
        // the value read earlier.
        PlaneSelector(firstNotOwned);
    }
}

void MMScript::Start() {
    StartCoroutine(LoadingScreenDelayed());
    SoundManager::SetMusic(Music::MainMenu, MusicState::Play);
}

// Counts real time, so a changed time scale does not alter how long the cover stays.
Routine MMScript::LoadingScreenDelayed() {
    co_await WaitForSecondsRealtime(kLoadingCoverSeconds);
    Show(LoadingScreen, false);
}

// Reads everything back from the store, so callers must write a new level or balance before
// calling it.
void MMScript::HeaderValues() {
    LevelNo = PlayerPrefs::GetInt(MyGameConstants::CurrentLevel, 0);
    if (Text* t = LevelNoText.get()) t->text = "LEVEL " + std::to_string(LevelNo + 1);
    // Levels 0 to 4 belong to the first chapter; the number is compared before the 1 is added for
    // display.
    if (Text* t = ModeName.get()) t->text = LevelNo < 5 ? "NOVICE" : "APPRENTICE";
    // Ten levels make a full bar: a stored level of 4 gives 5 / 10 = 0.5.
    if (Image* bar = FillerSelectedLevel.get()) bar->fillAmount = static_cast<float>(LevelNo + 1) / 10.0f;
    if (Text* t = CoinsCollected.get()) t->text = std::to_string(PlayerPrefs::GetInt(MyGameConstants::Coins, 0));
    if (Text* t = StarsCollected.get()) t->text = std::to_string(PlayerPrefs::GetInt(MyGameConstants::Stars, 0));
}

void MMScript::CheckLevels() {
    // This is a count, not an index: 3 opens levels 0, 1 and 2, and an absent entry opens level 0
    // alone.
    const int32_t open = PlayerPrefs::GetInt(PrefKeys::UnlockedLevels, 1);
    for (std::size_t i = 0; i < LevelsInteractable.size(); ++i)
        if (Button* b = LevelsInteractable[i].get()) b->interactable = static_cast<int32_t>(i) < open;
}

// Stores the number as given; which level buttons respond is decided in CheckLevels. The store is
// written first because the closing HeaderValues reads the level from there.
void MMScript::LevelSelector(int32_t LevelNumber) {
    SoundManager::PlayFX(FX::ButtonClick);
    PlayerPrefs::SetInt(MyGameConstants::CurrentLevel, LevelNumber);
    if (ActiveInHierarchy(Mode1)) Show(ParentLevelBarMode1, true);
    if (ActiveInHierarchy(Mode2)) Show(ParentLevelBarMode2, true);
    // The sign is tested before the cast, because a negative number would turn into a huge
    // unsigned index.
    if (LevelNumber >= 0 && static_cast<std::size_t>(LevelNumber) < ParentsLevelBar.size())
        Show(ParentsLevelBar[static_cast<std::size_t>(LevelNumber)], true);
    SoundManager::PlayFX(FX::DialogBox);
    HeaderValues();
}

// Swaps the level selection for the garage. OpenGarage calls it too, so a change here also affects
// entry from the main menu.
void MMScript::AcceptLevel() {
    SoundManager::PlayFX(FX::ButtonClick);
    Show(LevelSelectorBg, false);
    Show(PlaneSelectorBg, true);
    // Selecting also stores the aeroplane, so the gameplay scene receives this one unless the
    // player picks another.
    PlaneSelector(getLastUnlockedPlane());
}

void MMScript::GPSceneLoader() {
    // A second tap while the first load runs would start a second load, click
    // again and advance the tutorial twice.
    if (loadStarted_) return;
    // Set before any other work and never cleared, so one menu object starts at most one load. It
    // is also what isLoading() reports, which makes the loading bar's frame appear.
    loadStarted_ = true;
    if (PlaneBuyTutorial* tutorial = PlaneBuyTutorial::instance.get()) tutorial->AssignTask();
    Show(bigBannerObject, true);
    SoundManager::PlayFX(FX::ButtonClick);
    Show(LoadingScreen, true);
    StartCoroutine(LoadGameplay());
}

// Runs in three stages: load until nearly complete, hold for a fixed real time, then let the scene
// in. LoadingProgress follows the same stages through load_ and readyAt_.
Routine MMScript::LoadGameplay() {
    // Kept in a member because the wait condition and LoadingProgress both read it after this call
    // has returned.
    load_ = SceneManager::LoadSceneAsync(SceneIndex::Gameplay);
    // Holds the loaded scene back; otherwise it could take over before the wait below has run.
    load_->allowSceneActivation = false;
    // The routine ends with this component, so `this` outlives every resumption.
    // The wait is named: GCC 12 destroys a temporary made inside a co_await
    // expression twice, which released a captured shared_ptr once too often.
    auto ready = WaitUntil([this] { return load_->isDone || load_->progress >= kReadyProgress; });
    co_await ready;
    // Marks the start of the bar's second half. It must come before the wait, or LoadingProgress
    // would stay at one half for its whole length.
    readyAt_ = Time::realtimeAsDouble();
    co_await WaitForSecondsRealtime(kActivationWaitSeconds);
    // Releases the hold set above; without this the loading screen would remain.
    load_->allowSceneActivation = true;
}

// Joins two measures into one rising fraction. A load progress of 0.425 is half of 0.85 and gives
// 0.25; 1.25 s into the 2.5 s wait gives 0.5 + 0.5 * 0.5 = 0.75.
float MMScript::LoadingProgress() const {
    if (!load_) return 0;
    if (load_->isDone) return 1;
    // Capped because the load may report more than the ready mark, which would push the first half
    // past 0.5.
    const float loaded = std::min(load_->progress / kReadyProgress, 1.0f);
    // Negative means that the ready time has not been recorded yet.
    if (readyAt_ < 0) return 0.5f * loaded;
    const float waited = static_cast<float>(Time::realtimeAsDouble() - readyAt_) / kActivationWaitSeconds;
    // The cap holds the bar at full if activation takes longer than the wait.
    return 0.5f + 0.5f * std::min(waited, 1.0f);
}

void MMScript::MoreGames() {
    SoundManager::PlayFX(FX::ButtonClick);
    UrlOpener::Open(ContentSettings::GetString("moreGamesUrl"));
}

void MMScript::ButtonClickSound() { SoundManager::PlayFX(FX::ButtonClick); }

// Covers both halves of the class: the garage fields and methods are registered here too, so a new
// one needs its entry in this list.
template <>
const bool ComponentTable<MMScript>::registered = ComponentRegistration<MMScript>("MMScript")
                            .Field("planeBuyTutorial", &MMScript::planeBuyTutorial)
                            .Field("coinsAnimationObject", &MMScript::coinsAnimationObject)
                            .Field("PlaneSelectorBg", &MMScript::PlaneSelectorBg)
                            .Field("LevelSelectorBg", &MMScript::LevelSelectorBg)
                            .Field("MainMenuBg", &MMScript::MainMenuBg)
                            .Field("Mode1", &MMScript::Mode1)
                            .Field("Mode2", &MMScript::Mode2)
                            .Field("ParentLevelBarMode1", &MMScript::ParentLevelBarMode1)
                            .Field("ParentLevelBarMode2", &MMScript::ParentLevelBarMode2)
                            .Field("LoadingScreen", &MMScript::LoadingScreen)
                            .Field("ParentsLevelBar", &MMScript::ParentsLevelBar)
                            .Field("chapterUnlockEffect", &MMScript::chapterUnlockEffect)
                            .Field("PlaneNo", &MMScript::PlaneNo)
                            .Field("LevelNo", &MMScript::LevelNo)
                            .Field("LevelsInteractable", &MMScript::LevelsInteractable)
                            .Field("CoinsCollected", &MMScript::CoinsCollected)
                            .Field("StarsCollected", &MMScript::StarsCollected)
                            .Field("LevelNoText", &MMScript::LevelNoText)
                            .Field("ModeName", &MMScript::ModeName)
                            .Field("FillerSelectedLevel", &MMScript::FillerSelectedLevel)
                            .Field("bigBannerObject", &MMScript::bigBannerObject)
                            .Field("isInitialized", &MMScript::isInitialized)
                            .Field("NotEnoughCoins", &MMScript::NotEnoughCoins)
                            .Field("Buy", &MMScript::Buy)
                            .Field("MaxSpeed", &MMScript::MaxSpeed)
                            .Field("Handling", &MMScript::Handling)
                            .Field("Weight", &MMScript::Weight)
                            .Field("PlaneHighLighter", &MMScript::PlaneHighLighter)
                            .Field("Planes", &MMScript::Planes)
                            .Field("MaxSpeedValue", &MMScript::MaxSpeedValue)
                            .Field("HandlingValue", &MMScript::HandlingValue)
                            .Field("WeightValue", &MMScript::WeightValue)
                            .Field("SeatingCapacityValue", &MMScript::SeatingCapacityValue)
                            .Field("PlaneDesTexts", &MMScript::PlaneDesTexts)
                            .Field("planesInteractable", &MMScript::planesInteractable)
                            .Field("PlanesCost", &MMScript::PlanesCost)
                            .Field("SeatingCapacity", &MMScript::SeatingCapacity)
                            .Field("PlaneDescriptions", &MMScript::PlaneDescriptions)
                            .Field("planeBuyDialog", &MMScript::planeBuyDialog)
                            .Field("selectedPlane", &MMScript::selectedPlane)
                            .Field("isGarageFromMainMenu", &MMScript::isGarageFromMainMenu)
                            .Op("HeaderValues", &MMScript::HeaderValues)
                            .Op("CheckLevels", &MMScript::CheckLevels)
                            .Op("LevelSelector", &MMScript::LevelSelector)
                            .Op("AcceptLevel", &MMScript::AcceptLevel)
                            .Op("GPSceneLoader", &MMScript::GPSceneLoader)
                            .Op("MoreGames", &MMScript::MoreGames)
                            .Op("ButtonClickSound", &MMScript::ButtonClickSound)
                            .Op("PlaneSelector", &MMScript::PlaneSelector)
                            .Op("PlaneStatisitics", &MMScript::PlaneStatisitics)
                            .Op("BuyPlane", &MMScript::BuyPlane)
                            .Op("UpdatePlaneUI", &MMScript::UpdatePlaneUI)
                            .Op("CheckPlanes", &MMScript::CheckPlanes)
                            .Op("OpenGarage", &MMScript::OpenGarage)
                            .Op("CloseGarage", &MMScript::CloseGarage)
                            .Op("MMPlaneManager", &MMScript::MMPlaneManager)
                            .Commit();

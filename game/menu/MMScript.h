#pragma once
// The main-menu controller. The menu half opens the screen the gameplay scene
// asked for, fills the header, lets the player pick an open level and loads
// the gameplay scene behind the loading screen; the garage half
// (MMScriptGarage.cpp) shows, selects and sells the aeroplanes. The two
// scenes hand over through the preference store alone.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class AsyncOperation;
class Button;
class Image;
class Text;

class MMScript : public Behaviour {
public:
    // --- the menu ---
    Ref<GameObject> planeBuyTutorial;      // showing it starts the plane-buy tutorial
    Ref<GameObject> coinsAnimationObject;  // shown while a coin count-up runs
    Ref<GameObject> PlaneSelectorBg;       // the garage screen
    Ref<GameObject> LevelSelectorBg;       // the level-selection screen
    Ref<GameObject> MainMenuBg;            // the main-menu screen
    Ref<GameObject> Mode1;                 // level buttons of the first chapter (levels 0 to 4)
    Ref<GameObject> Mode2;                 // level buttons of the second chapter
    Ref<GameObject> ParentLevelBarMode1;
    Ref<GameObject> ParentLevelBarMode2;
    Ref<GameObject> LoadingScreen;         // hidden 4 s after start, shown for the scene load
    std::vector<Ref<GameObject>> ParentsLevelBar;  // one level bar per level
    Ref<GameObject> chapterUnlockEffect;   // may be none
    int32_t PlaneNo = 0;                   // "CurrentPlane" at start: 4
    int32_t LevelNo = 0;                   // "CurrentLevel" as the header last read it
    std::vector<Ref<Button>> LevelsInteractable;  // by level number
    Ref<Text> CoinsCollected;
    Ref<Text> StarsCollected;
    Ref<Text> LevelNoText;
    Ref<Text> ModeName;
    Ref<Image> FillerSelectedLevel;
    Ref<GameObject> bigBannerObject;
    bool isInitialized = false;  // the ad services are initialised in this menu scene

    static inline Ref<MMScript> mm;  // set when the scene starts, never cleared

    // --- the garage ---
    Ref<GameObject> NotEnoughCoins;
    Ref<Button> Buy;  // its first child's text shows the price
    Ref<Image> MaxSpeed;
    Ref<Image> Handling;
    Ref<Image> Weight;
    std::vector<Ref<GameObject>> PlaneHighLighter;  // highlight of each aeroplane's card
    std::vector<Ref<GameObject>> Planes;            // the models; at least 5
    std::vector<float> MaxSpeedValue;               // bar fills 0..1, per aeroplane
    std::vector<float> HandlingValue;
    std::vector<float> WeightValue;
    std::vector<int32_t> SeatingCapacityValue;
    std::vector<std::string> PlaneDesTexts;
    std::vector<Ref<Button>> planesInteractable;    // the aeroplane cards
    std::vector<int32_t> PlanesCost;                // coins
    Ref<Text> SeatingCapacity;
    Ref<Text> PlaneDescriptions;
    Ref<GameObject> planeBuyDialog;
    int32_t selectedPlane = 0;
    bool isGarageFromMainMenu = false;

    void Awake() override;
    void Start() override;

    // Menu.
    void HeaderValues();
    void CheckLevels();
    void LevelSelector(int32_t LevelNumber);
    void AcceptLevel();
    void GPSceneLoader();
    void MoreGames();
    void ButtonClickSound();

    // Garage.
    void PlaneSelector(int32_t PlaneNumber);
    void PlaneStatisitics(int32_t PlaneNo);
    void BuyPlane();
    void UpdatePlaneUI();
    void CheckPlanes();
    int32_t getLastUnlockedPlane();
    void OpenGarage();
    void CloseGarage();
    void MMPlaneManager(bool value);

    // Saves the aeroplane as owned and the balance after its price in one
    // commit: a game killed meanwhile keeps both or neither, so no aeroplane
    // is ever free and no payment is ever lost.
    static void CommitPurchase(int32_t plane, int32_t balance);
    // Owned, as the garage tests it: an absent entry is owned for aeroplane 0 only.
    static bool IsOwned(int32_t plane);
    // Whole load of the gameplay scene as a 0..1 fraction for the loading
    // bar: the first half follows the load, the second the activation wait.
    float LoadingProgress() const;
    bool isLoading() const { return loadStarted_; }

    static constexpr float kLoadingCoverSeconds = 4.0f;    // real time after start
    static constexpr float kReadyProgress = 0.85f;         // a load this far counts as ready
    static constexpr float kActivationWaitSeconds = 2.5f;  // real time from ready to activation

private:
    void OpenStartScreen();
    Routine LoadingScreenDelayed();
    Routine LoadGameplay();

    bool loadStarted_ = false;
    std::shared_ptr<AsyncOperation> load_;
    double readyAt_ = -1;  // real time at which the load was ready; -1 before
};

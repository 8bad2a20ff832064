/*
 * Sets up a mission from the saved aeroplane and level and drives its panels, sounds and time
 * scale. Awake checks the saved indices, places the aeroplane and activates it with its level;
 * Start handles the loading screen, music and water. Ok_Dialogue_Pressed then releases the
 * aeroplane and shows what the level's flags ask for. Pausing slows time almost to a standstill,
 * and Resume, Restart and Home bring it back to full speed. The methods share PlaneNo and LevelNo,
 * through which CurrentPlane and CurrentLevel find their objects, so nothing here may use those
 * two before Awake has set them.
 */
#include "game/play/GameHandler.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/missions/HitBlastScript.h"
#include "game/missions/LevelHandler.h"
#include "game/progress/MyGameConstants.h"
#include "game/progress/PrefKeys.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/Timer.h"

namespace {
// A saved index the scene's lists do not have starts the first entry instead.
int32_t CheckedIndex(int32_t saved, std::size_t count, const char* what) {
    // With five entries, 4 is kept while 5 and -1 both give 0. The saved preference itself is not
    // rewritten.
    if (saved >= 0 && static_cast<std::size_t>(saved) < count) return saved;
    Debug::LogWarning(std::string("saved ") + what + " " + std::to_string(saved) + " is not in the scene (" +
                      std::to_string(count) + " entries); starting " + what + " 0");
    // An empty list also ends here, so 0 is not proof of an entry; callers still look it up
    // through At, which then gives null.
    return 0;
}

// Gives null both for an index outside the list and for an entry whose reference is empty, so
// callers need a single test.
template <class T>
T* At(const std::vector<Ref<T>>& list, int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

void SetActive(const Ref<GameObject>& object, bool value) {
    if (GameObject* go = object.get()) go->SetActive(value);
}

// A level's own countdown, set before the panel is shown: the timer reads it when enabled.
void SetCountdown(const Ref<GameObject>& panel, int32_t seconds) {
    GameObject* go = panel.get();
    // Zero or a negative number means the level has no countdown of its own, and the timer keeps
    // the minutes and seconds it already has.
    if (!go || seconds <= 0) return;
    // The search includes inactive objects because the panel is still hidden at this point.
    if (auto* timer = go->GetComponentInChildren<Velkor::Timer>(true)) {
        // 125 seconds become 2 minutes and 5 seconds.
        timer->minutes = seconds / 60;
        timer->seconds = seconds % 60;
    }
}

// Activates the counter and one of its children by index. The other children are left as they are,
// and an index past the last child shows the counter alone.
void ShowCounterChild(const Ref<GameObject>& counter, int child) {
    GameObject* go = counter.get();
    if (!go) return;
    go->SetActive(true);
    if (child < go->transform->childCount()) go->transform->GetChild(child)->gameObject->SetActive(true);
}
}  // namespace

void GameHandler::Awake() {
    // Set before anything is activated below, so that components woken by those activations can
    // already reach this handler through gh.
    gh = this;
    SoundManager::PlayFX(FX::DialogBox);
    SetActive(ObjDialoguebg, true);

    // Without a saved choice the default 0 picks the first entry. Both indices are settled here,
    // before the objective, the spawn position and the level are looked up by them.
    PlaneNo = CheckedIndex(PlayerPrefs::GetInt(MyGameConstants::CurrentPlane, 0), Planes.size(), "aeroplane");
    LevelNo = CheckedIndex(PlayerPrefs::GetInt(MyGameConstants::CurrentLevel, 0), Levels.size(), "level");

    // The objectives may be fewer than the levels; a level without one leaves the text as the
    // scene has it.
    if (Text* objective = ObjectiveText.get(); objective && static_cast<std::size_t>(LevelNo) < LevelObjectives.size())
        objective->text = LevelObjectives[static_cast<std::size_t>(LevelNo)];

    GameObject* plane = CurrentPlane();
    // Only the position comes from the level: the aeroplane keeps its scene rotation.
    if (Transform* spawn = At(SpawnPositions, LevelNo); spawn && plane) plane->transform->position(spawn->position());

    // The level's own course replaces RaceObject here, but it is switched on later, in
    // Ok_Dialogue_Pressed, when the level is a race.
    if (GameObject* level = At(Levels, LevelNo)) {
        // A race with a course of its own flies that one.
        if (auto* record = level->GetComponent<LevelHandler>(); record && record->RaceCourse)
            RaceObject = record->RaceCourse;
        level->SetActive(true);
    }
    if (plane) plane->SetActive(true);
    starsCollectedCount = 0;
}

void GameHandler::Start() {
    // Filling the lists and clearing them at once leaves them empty but with their capacity, since
    // clearing a vector keeps its storage. PlaneUIManager can then refill them without allocating,
    // as long as the controls have not gained more graphics.
    if (GameObject* controls = MobileControls.get()) {
        controls->AppendComponentsInChildren(controlImages_, true);
        controls->AppendComponentsInChildren(controlTexts_, true);
        controlImages_.clear();
        controlTexts_.clear();
    }
    StartCoroutine(LoadingScreenDelayed());
    SoundManager::SetMusic(Music::MainMenu, MusicState::Stop);
    SoundManager::SetMusic(Music::GamePlay, MusicState::Play);

    // PlaneNo has been through CheckedIndex by now, so this tests the aeroplane actually flown,
    // not the raw saved number.
    if (LandsOnWater(PlaneNo)) {
        // The seaplane touches down on the water instead of sinking into it.
        Water = GameObject::FindWithTag("Water");
        if (GameObject* water = Water.get()) {
            if (auto* box = water->GetComponent<BoxCollider>()) box->isTrigger(false);
        } else {
            Debug::LogWarning("no object tagged Water in the scene for the seaplane");
        }
        // Depends on the aeroplane alone: the flag is set whether or not a water object was found.
        WaterLanding = true;
    }
}

void GameHandler::OnDisable() { SoundManager::SetMusic(Music::GamePlay, MusicState::Stop); }

// Waits in real time, so the loading screen goes after 4 seconds even if the game is paused or
// frozen meanwhile.
Routine GameHandler::LoadingScreenDelayed() {
    co_await WaitForSecondsRealtime(4);
    SetActive(LoadingScreen, false);
}

// Begins the flight once the objective has been accepted. A level entry without a LevelHandler
// skips the top bar and the level's panels, but the aeroplane is still released and the buzzer and
// controls still start.
void GameHandler::Ok_Dialogue_Pressed() {
    SoundManager::PlayFX(FX::ButtonClick);
    LevelHandler* level = CurrentLevel();
    if (Text* top = TopBarText.get(); top && level) top->text = level->ObjectiveBarTop;
    // Hands the aeroplane over to the physics: gravity and forces do not move a body while it is
    // kinematic.
    if (GameObject* plane = CurrentPlane())
        if (auto* body = plane->GetComponent<Rigidbody>()) body->isKinematic(false);

    if (level) {
        // The flags are tested independently, not as alternatives, so a level with several of them
        // gets the panels of each.
        if (level->isTutorialLevel) {
            ShowCounterChild(CounterBG, 1);
            SetActive(Tutorialbg, true);
        }
        if (level->isRaceLevel) SetActive(RaceObject, true);
        if (level->isTimerBaloonLevel) {
            // The time must be written before TimerBG is activated below, because the timer takes
            // it over when it is enabled.
            SetCountdown(TimerBG, level->CountdownSeconds);
            ShowCounterChild(CounterBG, 2);
            SetActive(TimerBG, true);
        }
        if (level->isRescueLevel) {
            ShowCounterChild(CounterBG, 1);
            // One coroutine runs per child of RingsParent, each given its child index: three rings
            // start indices 0, 1 and 2.
            if (GameObject* rings = level->RingsParent.get())
                for (int32_t i = 0; i < rings->transform->childCount(); ++i) StartCoroutine(RingInRescueLevel(i));
        }
        if (level->isLandingLevel) ShowCounterChild(CounterBG, 1);
    }
    StartCoroutine(BuzzerObjecive());
    ControllerManager();
}

// Also called by BackKeyPause, so it must not depend on the pause button having been pressed or
// being visible.
void GameHandler::GamePaused() {
    if (GameObject* plane = CurrentPlane())
        if (auto* engine = plane->GetComponent<AudioSource>()) engine->Pause();
    SoundManager::PlayFX(FX::ButtonClick);
    SetActive(GamePausedbg, true);
    SoundManager::PlayFX(FX::DialogBox);
    // At this scale one second of game time takes 1000 real seconds. Anything that has to go on
    // behind the dialog must therefore use real time, as the coroutine for the loading screen
    // does.
    Time::timeScale(0.001f);
}

void GameHandler::Resume() {
    if (GameObject* plane = CurrentPlane())
        if (auto* engine = plane->GetComponent<AudioSource>()) engine->Play();
    SoundManager::PlayFX(FX::ButtonClick);
    // Sets full speed whatever the scale was before the pause; the earlier value is not stored
    // anywhere.
    Time::timeScale(1.0f);
    SetActive(GamePausedbg, false);
}

void GameHandler::Restart() {
    SoundManager::PlayFX(FX::ButtonClick);
    PlayerPrefs::SetInt(PrefKeys::ComingFromGameplay, 0);
    // The pause dialog leaves the scale at 0.001, so full speed is set before the gameplay scene
    // is loaded again.
    Time::timeScale(1.0f);
    SceneManager::LoadScene(SceneIndex::Gameplay);
}

void GameHandler::Home() {
    SoundManager::PlayFX(FX::ButtonClick);
    // As in Restart, the slowed time of a pause is ended before the next scene loads.
    Time::timeScale(1.0f);
    PlayerPrefs::SetInt(PrefKeys::ComingFromGameplay, 0);
    SceneManager::LoadScene(SceneIndex::MainMenu);
}

void GameHandler::ButtonClickSound() { SoundManager::PlayFX(FX::ButtonClick); }

// Shows or hides the flight controls and DoubleXBg together. DoubleXBg is switched as a whole
// object, unlike the controls, and is switched even when MobileControls is empty.
void GameHandler::PlaneUIManager(bool value) {
    if (GameObject* controls = MobileControls.get()) {
        // The objects stay active so their scripts keep running; they only stop drawing.
        controls->AppendComponentsInChildren(controlImages_);
        // The append calls add to whatever the lists hold, so they rely on both being empty on
        // entry.
        controls->AppendComponentsInChildren(controlTexts_);
        for (Image* image : controlImages_) image->enabled(value);
        for (Text* text : controlTexts_) text->enabled(value);
        // Emptied after use so that no raw pointer is kept to a graphic that may be destroyed
        // later; the storage stays for the next call.
        controlImages_.clear();
        controlTexts_.clear();
    }
    SetActive(DoubleXBg, value);
}

// Null when the index has no level object or when that object carries no LevelHandler, so callers
// check the result before reading the level's flags.
LevelHandler* GameHandler::CurrentLevel() const {
    GameObject* level = At(Levels, LevelNo);
    return level ? level->GetComponent<LevelHandler>() : nullptr;
}

GameObject* GameHandler::CurrentPlane() const { return At(Planes, PlaneNo); }

// Ties each member to the string it is known by. Renaming a member changes only the pointer
// argument; changing the string breaks whatever refers to it by name. The public reference
// dropInstance is not listed, so it cannot be set through this table.
template <>
const bool ComponentTable<GameHandler>::registered = ComponentRegistration<GameHandler>("GameHandler")
                            .Field("PlaneNo", &GameHandler::PlaneNo)
                            .Field("LevelNo", &GameHandler::LevelNo)
                            .Field("RaceObject", &GameHandler::RaceObject)
                            .Field("DoubleXBg", &GameHandler::DoubleXBg)
                            .Field("TimerBG", &GameHandler::TimerBG)
                            .Field("CounterBG", &GameHandler::CounterBG)
                            .Field("CameratargetScript", &GameHandler::CameratargetScript)
                            .Field("MobileControls", &GameHandler::MobileControls)
                            .Field("ObjDialoguebg", &GameHandler::ObjDialoguebg)
                            .Field("LevelFailedbg", &GameHandler::LevelFailedbg)
                            .Field("GamePausedbg", &GameHandler::GamePausedbg)
                            .Field("LevelCompbg", &GameHandler::LevelCompbg)
                            .Field("Tutorialbg", &GameHandler::Tutorialbg)
                            .Field("LoadingScreen", &GameHandler::LoadingScreen)
                            .Field("CaliberatedForward", &GameHandler::CaliberatedForward)
                            .Field("CaliberatedSideWays", &GameHandler::CaliberatedSideWays)
                            .Field("AxisRudderX", &GameHandler::AxisRudderX)
                            .Field("AxisRudderY", &GameHandler::AxisRudderY)
                            .Field("AxisRudderZ", &GameHandler::AxisRudderZ)
                            .Field("PlaneRotatorX", &GameHandler::PlaneRotatorX)
                            .Field("PlaneRotatorY", &GameHandler::PlaneRotatorY)
                            .Field("PlaneRotatorZ", &GameHandler::PlaneRotatorZ)
                            .Field("CentralSmoothnessLimit", &GameHandler::CentralSmoothnessLimit)
                            .Field("Planes", &GameHandler::Planes)
                            .Field("DestroyedPlanes", &GameHandler::DestroyedPlanes)
                            .Field("Levels", &GameHandler::Levels)
                            .Field("SpawnPositions", &GameHandler::SpawnPositions)
                            .Field("LevelObjectives", &GameHandler::LevelObjectives)
                            .Field("hitBlastScripts", &GameHandler::hitBlastScripts)
                            .Field("starsCollectedCount", &GameHandler::starsCollectedCount)
                            .Field("RingCounter", &GameHandler::RingCounter)
                            .Field("RingText", &GameHandler::RingText)
                            .Field("ObjectiveText", &GameHandler::ObjectiveText)
                            .Field("TopBarText", &GameHandler::TopBarText)
                            .Field("Altitude", &GameHandler::Altitude)
                            .Field("AltitudeSlider", &GameHandler::AltitudeSlider)
                            .Field("FireEmbers", &GameHandler::FireEmbers)
                            .Field("FireWorks", &GameHandler::FireWorks)
                            .Field("Coins", &GameHandler::Coins)
                            .Field("Stars", &GameHandler::Stars)
                            .Field("CoinsCounter", &GameHandler::CoinsCounter)
                            .Field("WaterLanding", &GameHandler::WaterLanding)
                            .Field("Water", &GameHandler::Water)
                            .Field("DropButton", &GameHandler::DropButton)
                            .Field("buzzerObj", &GameHandler::buzzerObj)
                            .Field("nativeAdObject", &GameHandler::nativeAdObject)
                            .Field("joystickController", &GameHandler::joystickController)
                            .Field("tiltController", &GameHandler::tiltController)
                            .Field("controllerWindow", &GameHandler::controllerWindow)
                            .Field("controllerHelpWindow", &GameHandler::controllerHelpWindow)
                            .Field("isJoystick", &GameHandler::isJoystick)
                            .Field("isReviveShown", &GameHandler::isReviveShown)
                            .Op("Ok_Dialogue_Pressed", &GameHandler::Ok_Dialogue_Pressed)
                            .Op("GamePaused", &GameHandler::GamePaused)
                            .Op("Resume", &GameHandler::Resume)
                            .Op("Restart", &GameHandler::Restart)
                            .Op("Home", &GameHandler::Home)
                            .Op("ButtonClickSound", &GameHandler::ButtonClickSound)
                            .Op("Next", &GameHandler::Next)
                            .Op("LevelCompleteHandler", &GameHandler::LevelCompleteHandler)
                            .Op("AddCoinsAnimation", &GameHandler::AddCoinsAnimation)
                            .Op("FailTheLevel", &GameHandler::FailTheLevel)
                            .Op("ShowAdsOnComplete", &GameHandler::ShowAdsOnComplete)
                            .Op("JoystickController", &GameHandler::JoystickController)
                            .Op("TiltController", &GameHandler::TiltController)
                            .Op("CaliberatedFunc", &GameHandler::CaliberatedFunc)
                            .Op("DropPacket", &GameHandler::DropPacket)
                            .Op("PlaneUIManager", &GameHandler::PlaneUIManager)
                            .Commit();

// The control schemes of the level controller: the choice at the first
// flight, applying the stick or the tilt group, and the calibration request.
// A scheme is remembered per installation under "ControllerType".

#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "game/missions/TutorialHandler.h"
#include "game/play/GameHandler.h"
#include "game/presentation/SoundManager.h"
#include "game/progress/PrefKeys.h"

namespace {
enum : int32_t { kUnchosen = 0, kJoystick = 1, kTilt = 2 };

void SetActive(const Ref<GameObject>& object, bool value) {
    if (GameObject* go = object.get()) go->SetActive(value);
}

void SetAllActive(const std::vector<Ref<GameObject>>& group, bool value) {
    for (const Ref<GameObject>& member : group) SetActive(member, value);
}

bool ActiveInScene(const Ref<GameObject>& object) {
    GameObject* go = object.get();
    return go && go->activeInHierarchy();
}

// Switches the group off and on again a moment after a scheme was applied,
// so every component on it runs its disable and enable steps once more (the
// stick and the tilt inputs register their axes afresh). Real time: a paused
// game does not hold it up.
Routine ReEnable(std::vector<Ref<GameObject>> group) {
    co_await WaitForSecondsRealtime(1);
    SetAllActive(group, false);
    co_await WaitForSecondsRealtime(0.25);
    SetAllActive(group, true);
}
}  // namespace

void GameHandler::ControllerManager() {
    switch (PlayerPrefs::GetInt(PrefKeys::ControllerType, kUnchosen)) {
        case kUnchosen: SetActive(controllerWindow, true); break;
        case kJoystick: JoystickController(); break;
        case kTilt: TiltController(); break;
        default: break;  // a value no version wrote: neither window nor scheme
    }
}

void GameHandler::JoystickController() {
    isJoystick = true;
    // Only the very first choice explains the controls.
    if (PlayerPrefs::GetInt(PrefKeys::ControllerType, kUnchosen) == kUnchosen) SetActive(controllerHelpWindow, true);
    PlayerPrefs::SetInt(PrefKeys::ControllerType, kJoystick);
    SoundManager::PlayFX(FX::ButtonClick);
    SetActive(controllerWindow, false);
    SetAllActive(joystickController, true);
    SetAllActive(tiltController, false);
    // Whether or not the tutorial panel shows.
    if (GameObject* panel = Tutorialbg.get())
        if (auto* tutorial = panel->GetComponent<TutorialHandler>()) tutorial->OnJoystick();
    if (!keepPaused_ && ActiveInScene(GamePausedbg)) Resume();
    StartCoroutine(DelayedJoystickEnabler());
}

void GameHandler::TiltController() {
    isJoystick = false;
    if (PlayerPrefs::GetInt(PrefKeys::ControllerType, kUnchosen) == kUnchosen) SetActive(controllerHelpWindow, true);
    PlayerPrefs::SetInt(PrefKeys::ControllerType, kTilt);
    SoundManager::PlayFX(FX::ButtonClick);
    SetActive(controllerWindow, false);
    SetAllActive(tiltController, true);
    SetAllActive(joystickController, false);
    if (!keepPaused_ && ActiveInScene(GamePausedbg)) Resume();
    StartCoroutine(DelayedTiltControls());
}

Routine GameHandler::DelayedJoystickEnabler() { return ReEnable(joystickController); }

Routine GameHandler::DelayedTiltControls() { return ReEnable(tiltController); }

void GameHandler::SwitchController(int32_t controllerType) {
    if (controllerType != kJoystick && controllerType != kTilt) return;
    keepPaused_ = true;
    if (controllerType == kJoystick) JoystickController();
    else TiltController();
    keepPaused_ = false;
}

void GameHandler::CaliberatedFunc() {
    CaliberatedForward = true;
    CaliberatedSideWays = true;
}

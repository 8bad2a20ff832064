/*
 * Joins the settings controls to the stored values and to the running game. Change is the shared
 * path for sliders and switches: store, read back, then pass the result to whatever keeps its own
 * copy. The control scheme goes through ChooseController instead, which uses the flight's
 * controller when there is one and writes the preference itself otherwise; ShowScheme then draws
 * the marks and the button from that preference. OnEnable and OnDisable are a pair, the second
 * bringing back what the first hid.
 */
#include "game/menu/SettingsPanel.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/ComponentRegistration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menu/ConsentScript.h"
#include "game/play/GameHandler.h"
#include "game/presentation/SoundManager.h"
#include "game/progress/PlayerSettings.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AdsUtility.h"

namespace {
// The values stored under PrefKeys::ControllerType. The 0 read when nothing is stored matches
// neither, so both marks stay hidden then.
enum : int32_t { kJoystick = 1, kTilt = 2 };

void Show(const Ref<GameObject>& object, bool value) {
    if (GameObject* go = object.get()) go->SetActive(value);
}

// One damaged entry is enough; Problem returns an empty text for a setting that has none.
bool AnyDamaged() {
    for (const PlayerSettings::Rule& rule : PlayerSettings::All())
        if (!PlayerSettings::Problem(rule.setting).empty()) return true;
    return false;
}
}  // namespace

void SettingsPanel::OnEnable() {
    for (const Ref<GameObject>& covered : hideWhileOpen) Show(covered, false);
    if (hidesBigBanner) AdsUtility::hideBigBanner();
    // The note belongs to a single recalibration, so each opening starts without it.
    Show(calibratedNote, false);
    if (Text* notice = noticeText.get()) {
        notice->enabled(AnyDamaged());
        notice->text = "Some saved settings could not be read: they are back to their defaults.";
    }
    ShowScheme();
}

void SettingsPanel::OnDisable() {
    for (const Ref<GameObject>& covered : hideWhileOpen) Show(covered, true);
    // This runs for Close and equally when something above is switched off, so the cases are told
    // apart by the parent: active in the hierarchy, switched off itself, or switched on beneath
    // something inactive.
    const Transform* parent = transform->parent();
    if (!parent) return;
    const GameObject& under = *parent->gameObject;
    if (under.activeInHierarchy()) {
        // Closed by itself, back onto what it lies over.
        if (hidesBigBanner) AdsUtility::showBigBanner(bigBannerPosition);
    } else if (!under.activeSelf()) {
        // Closed with the dialog it lies over: that dialog opens on its own box the next time.
        gameObject->SetActive(false);
    }
    // Otherwise its scene is unloading: nothing is to come back.
}

void SettingsPanel::Close() {
    SoundManager::PlayFX(FX::ButtonClick);
    // Deactivating leads to OnDisable, which does the restoring.
    gameObject->SetActive(false);
}

void SettingsPanel::ChooseJoystick() { ChooseController(kJoystick); }

void SettingsPanel::ChooseTilt() { ChooseController(kTilt); }

void SettingsPanel::ChooseController(int32_t controllerType) {
    if (GameHandler* gh = GameHandler::gh.get()) {
        gh->SwitchController(controllerType);  // stores it and clicks
    } else {
        // With no flight to do it, the click and the storing happen here.
        SoundManager::PlayFX(FX::ButtonClick);
        PlayerPrefs::SetInt(PrefKeys::ControllerType, controllerType);
    }
    // A note from an earlier calibration does not carry over to the new choice. ShowScheme must
    // follow the storing, because it reads the preference back.
    Show(calibratedNote, false);
    ShowScheme();
}

void SettingsPanel::Recalibrate() {
    GameHandler* gh = GameHandler::gh.get();
    // Repeats the condition that enables the button, so a call arriving any other way does
    // nothing, not even click.
    if (!gh || PlayerPrefs::GetInt(PrefKeys::ControllerType, 0) != kTilt) return;
    SoundManager::PlayFX(FX::ButtonClick);
    gh->CaliberatedFunc();
    Show(calibratedNote, true);
}

void SettingsPanel::ShowScheme() {
    const int32_t type = PlayerPrefs::GetInt(PrefKeys::ControllerType, 0);
    Show(joystickMark, type == kJoystick);
    Show(tiltMark, type == kTilt);
    // Only a flight steered by tilt has tilt inputs to calibrate.
    const GameHandler* gh = GameHandler::gh.get();
    if (Button* recalibrate = recalibrateButton.get()) recalibrate->interactable = gh && type == kTilt;
}

void SettingsPanel::Change(Setting setting, float value) {
    PlayerSettings::Set(setting, value);
    // Read back because Set may have brought the value into its range; handing on the raw value
    // could leave a copy that differs from the store.
    const float now = PlayerSettings::Get(setting);
    SoundManager* sound = SoundManager::Instance.get();
    switch (setting) {
        case Setting::MusicVolume:
            if (sound) sound->MusicVolume(now);
            break;
        case Setting::SoundVolume:
            if (sound) sound->SoundVolume(now);
            break;
        case Setting::ConsentGiven: ConsentScript::Record(now != 0.0f); break;
        // Nothing to hand on for these. There is no default case, so a compiler that warns about
        // unhandled enumerators points here when a setting is added.
        case Setting::StickSensitivity:
        case Setting::InvertPitch:
        case Setting::GhostsOn:
        case Setting::PauseOnFocusLoss: break;
    }
}

template <>
const bool ComponentTable<SettingsPanel>::registered = ComponentRegistration<SettingsPanel>("SettingsPanel")
                            .Field("hideWhileOpen", &SettingsPanel::hideWhileOpen)
                            .Field("joystickMark", &SettingsPanel::joystickMark)
                            .Field("tiltMark", &SettingsPanel::tiltMark)
                            .Field("recalibrateButton", &SettingsPanel::recalibrateButton)
                            .Field("calibratedNote", &SettingsPanel::calibratedNote)
                            .Field("noticeText", &SettingsPanel::noticeText)
                            .Field("hidesBigBanner", &SettingsPanel::hidesBigBanner)
                            .Field("bigBannerPosition", &SettingsPanel::bigBannerPosition)
                            .Op("Close", &SettingsPanel::Close)
                            .Op("ChooseJoystick", &SettingsPanel::ChooseJoystick)
                            .Op("ChooseTilt", &SettingsPanel::ChooseTilt)
                            .Op("Recalibrate", &SettingsPanel::Recalibrate)
                            .Commit();

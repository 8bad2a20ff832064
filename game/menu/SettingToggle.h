#pragma once
// A switch of the settings panel: a button that turns one on/off setting over
// (SettingsPanel::Change) and shows its state, in `stateText` and in the
// colour of `stateImage`. It shows the value the game uses each time it is
// enabled, so a damaged entry shows as the safe value it stands for.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "game/progress/Setting.h"

class Image;
class Text;

class SettingToggle : public Behaviour {
public:
    Setting setting = Setting::InvertPitch;
    Ref<Text> stateText;    // may be none
    Ref<Image> stateImage;  // may be none
    std::string onText = "ON";
    std::string offText = "OFF";
    Color onColor{0.235f, 0.702f, 0.353f, 1};   // the interface's green
    Color offColor{0.365f, 0.392f, 0.447f, 1};  // and its grey

    void OnEnable() override;
    void Toggle();

private:
    void ShowState();
};

#pragma once
// A slider of the settings panel bound to one setting. Enabled, it takes the
// setting's range and shows the value the game uses now; every move changes
// the setting at once (SettingsPanel::Change). `valueText` shows the value:
// the volumes in percent, the sensitivity as a factor.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/progress/Setting.h"

class Slider;
class Text;

class SettingSlider : public Behaviour {
public:
    Setting setting = Setting::MusicVolume;
    Ref<Text> valueText;  // may be none

    void Awake() override;
    void OnEnable() override;

    // The value as the panel writes it, e.g. "60%" or "1.25x".
    static std::string Caption(Setting setting, float value);

private:
    void Moved(float value);
    void ShowValue(float value);
};

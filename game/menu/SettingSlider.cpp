/*
 * Ties a slider to one stored setting in both directions: enabling copies the value in use into
 * the slider, and the callback set up in Awake sends each move through SettingsPanel::Change. The
 * label is then written from the value read back, so it shows what was kept.
 */
#include "game/menu/SettingSlider.h"

#include <cmath>
#include <cstdio>

#include "engine/reflect/ComponentRegistration.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/SettingsPanel.h"
#include "game/presentation/SoundManager.h"
#include "game/progress/PlayerSettings.h"

namespace {
// What the game uses now: the sound manager's own volume where it holds one.
float Current(Setting setting) {
    if (const SoundManager* sound = SoundManager::Instance.get()) {
        if (setting == Setting::MusicVolume) return sound->MusicVolume();
        if (setting == Setting::SoundVolume) return sound->SoundVolume();
    }
    // Reached for the other settings, and for the volumes while no sound manager exists.
    return PlayerSettings::Get(setting);
}
}  // namespace

void SettingSlider::Awake() {
    Slider* slider = GetComponent<Slider>();
    if (!slider) return;
    const PlayerSettings::Rule& rule = PlayerSettings::Of(setting);
    slider->minValue = rule.min;
    slider->maxValue = rule.max;
    slider->wholeNumbers = false;
    // The callback holds a Ref instead of the bare pointer, so a move arriving after this
    // component is gone finds none and does nothing.
    Ref<SettingSlider> self = this;
    slider->onValueChanged.push_back([self](float value) {
        if (SettingSlider* s = self.get()) s->Moved(value);
    });
}

void SettingSlider::OnEnable() {
    const float value = Current(setting);
    // Set without notifying: otherwise merely opening the panel would run Moved and save the
    // setting again.
    if (Slider* slider = GetComponent<Slider>()) slider->SetValueWithoutNotify(value);
    ShowValue(value);
}

void SettingSlider::Moved(float value) {
    SettingsPanel::Change(setting, value);
    ShowValue(PlayerSettings::Get(setting));
}

void SettingSlider::ShowValue(float value) {
    if (Text* t = valueText.get()) t->text = Caption(setting, value);
}

std::string SettingSlider::Caption(Setting setting, float value) {
    char buffer[32];
    // Volumes round to the nearest percent: 0.256 gives 25.6 and so "26%", where a plain cast
    // would give 25.
    if (setting == Setting::MusicVolume || setting == Setting::SoundVolume)
        std::snprintf(buffer, sizeof buffer, "%d%%", static_cast<int>(std::lround(value * 100.0f)));
    else
        std::snprintf(buffer, sizeof buffer, "%.2fx", static_cast<double>(value));
    return buffer;
}

template <>
const bool ComponentTable<SettingSlider>::registered = ComponentRegistration<SettingSlider>("SettingSlider")
                            .Field("setting", &SettingSlider::setting)
                            .Field("valueText", &SettingSlider::valueText)
                            .Commit();

/*
 * Flips one stored setting and draws the result. No flag is kept here: the store is read anew for
 * the flip and again for the display, so a change made elsewhere is picked up the next time either
 * runs.
 */
#include "game/menu/SettingToggle.h"

#include "engine/reflect/ComponentRegistration.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/SettingsPanel.h"
#include "game/presentation/SoundManager.h"
#include "game/progress/PlayerSettings.h"

void SettingToggle::OnEnable() { ShowState(); }

void SettingToggle::Toggle() {
    SoundManager::PlayFX(FX::ButtonClick);
    // The new value is the opposite of the stored one: on gives 0, off gives 1. ShowState has to
    // come after this, as it reads the store and would otherwise draw the old state.
    SettingsPanel::Change(setting, PlayerSettings::On(setting) ? 0.0f : 1.0f);
    ShowState();
}

void SettingToggle::ShowState() {
    const bool on = PlayerSettings::On(setting);
    if (Text* t = stateText.get()) t->text = on ? onText : offText;
    if (Image* i = stateImage.get()) i->color = on ? onColor : offColor;
}

template <>
const bool ComponentTable<SettingToggle>::registered = ComponentRegistration<SettingToggle>("SettingToggle")
                            .Field("setting", &SettingToggle::setting)
                            .Field("stateText", &SettingToggle::stateText)
                            .Field("stateImage", &SettingToggle::stateImage)
                            .Field("onText", &SettingToggle::onText)
                            .Field("offText", &SettingToggle::offText)
                            .Field("onColor", &SettingToggle::onColor)
                            .Field("offColor", &SettingToggle::offColor)
                            .Op("Toggle", &SettingToggle::Toggle)
                            .Commit();

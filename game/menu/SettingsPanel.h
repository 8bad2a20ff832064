#pragma once
// The settings panel, in the main menu and over the pause dialog. Its sliders
// and switches (SettingSlider, SettingToggle) each keep one setting; the panel
// carries the control scheme with its recalibration, and hides what it covers
// while it is open (the pause dialog's own box), showing it again as it
// closes. Every change is saved at once and takes effect at once: Change() is
// where a setting reaches the parts of the game that hold a copy of it.
//
// In the gameplay scene a scheme is applied as the pause dialog's buttons
// apply it, except that the game stays paused under the panel; in the menu it
// is stored for the next flight. Recalibrate asks the tilt steering to take
// the device's present attitude as level, so it is offered only in a flight
// steered by tilt.

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/progress/Setting.h"
#include "game/services/BigBannerPosition.h"

class Button;
class Text;

class SettingsPanel : public Behaviour {
public:
    std::vector<Ref<GameObject>> hideWhileOpen;  // shown again when the panel closes
    Ref<GameObject> joystickMark;                // shown while the stick is the scheme
    Ref<GameObject> tiltMark;                    // shown while tilt is the scheme
    Ref<Button> recalibrateButton;               // may be none
    Ref<GameObject> calibratedNote;              // shown after a recalibration; may be none
    Ref<Text> noticeText;                        // says that damaged settings are back to defaults; may be none
    // Over the pause dialog, whose big banner would lie across the panel: the
    // banner goes while the panel is open and comes back, at this position,
    // when it closes onto the dialog (not when the dialog itself closes).
    bool hidesBigBanner = false;
    BigBannerPosition bigBannerPosition = BigBannerPosition::Left;

    void OnEnable() override;
    void OnDisable() override;

    void Close();
    void ChooseJoystick();
    void ChooseTilt();
    void Recalibrate();

    // Saves the setting (brought into its range) and hands it to whatever
    // holds it now: the sound manager's volumes, the services' consent. The
    // stick, the tilt steering, the ghost and the window read theirs as they go.
    static void Change(Setting setting, float value);

private:
    void ChooseController(int32_t controllerType);
    void ShowScheme();
};

#pragma once
// The in-flight tutorial, on the tutorial panel. Enabled, it takes the
// aeroplane's control effects away and shows the opening hints; its steps
// (started by TutorialStart or DelayedHoldingOn) then give the effects back
// one at a time: each step freezes the world, shows its guidance and hint,
// and waits for the stick (or the tilt) held in the asked direction, read
// from "Mouse Y" and "Mouse X". After the last step the top bar reads
// "Follow The Rings" and the panel switches itself off.
//
// Guidance and hint indices: 0 and 1 the opening, then the pitch and roll
// steps at 2 and 3 with tilt, 4 and 5 with the stick; where the scene has
// them, 6 (tilt) and 7 (stick) are the pitch step's with pitch inverted in
// the settings.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Text;

class TutorialHandler : public Behaviour {
public:
    Ref<GameObject> pauseButton;  // hidden while the tutorial runs; may be none
    Ref<Text> TutorialText;
    std::vector<std::string> GuidanceTexts;   // at least 6, by the indices above
    std::vector<Ref<GameObject>> TutorialObjs;  // at least 6, by the indices above
    bool once = false;  // the first drag of the stick has cleared the opening hints

    // What a running step waits for.
    enum class Awaiting { Nothing, StickDown, StickRight };

    void OnEnable() override;
    void OnDisable() override;
    void OnJoystick();
    void OnDragPressed();
    void DelayedHoldingOn();
    void ObjectsOnInStart(bool value);
    // Runs the steps from the first (TutorialStart, DelayedHoldingOn).
    void StartSteps();

    Awaiting awaiting() const { return awaiting_; }

    static constexpr float kFrozen = 0.00001f;  // time scale while a step waits
    static constexpr float kPitchEffect = 0.8f;  // the effects given back, whatever the aeroplane's own
    static constexpr float kRollEffect = 0.8f;
    static constexpr float kYawEffect = 0.4f;

private:
    Routine Steps();
    // Freezes the world until the asked input arrives with no pause dialog open.
    Routine FrozenUntil(Awaiting what);
    const std::string& Guidance(int index) const;
    void ShowHint(int index, bool value);
    void SetText(const std::string& text);

    Awaiting awaiting_ = Awaiting::Nothing;
};

#include "game/missions/TutorialHandler.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/controls/VirtualInputManager.h"
#include "game/flight/AeroplaneController.h"
#include "game/play/GameHandler.h"
#include "game/progress/PlayerSettings.h"

namespace {
constexpr int kEntries = 6;  // guidance texts and hints the steps index
constexpr int kInvertedPitch = 6;  // then the pitch step's for inverted pitch, tilt and stick, where the scene has them

AeroplaneController* Flight() {
    GameHandler* gh = GameHandler::gh.get();
    GameObject* plane = gh ? gh->CurrentPlane() : nullptr;
    return plane ? plane->GetComponent<AeroplaneController>() : nullptr;
}

bool Paused() {
    GameHandler* gh = GameHandler::gh.get();
    GameObject* pause = gh ? gh->GamePausedbg.get() : nullptr;
    return pause && pause->activeInHierarchy();
}

bool Reached(TutorialHandler::Awaiting what) {
    // Only the stick held fully down passes the pitch step: -0.99 does not.
    if (what == TutorialHandler::Awaiting::StickDown) return VirtualInputManager::GetAxis("Mouse Y") == -1.0f;
    return VirtualInputManager::GetAxis("Mouse X") > 0.5f;
}
}  // namespace

const std::string& TutorialHandler::Guidance(int index) const {
    static const std::string none;
    if (index < static_cast<int>(GuidanceTexts.size())) return GuidanceTexts[static_cast<std::size_t>(index)];
    return none;
}

void TutorialHandler::ShowHint(int index, bool value) {
    if (index >= static_cast<int>(TutorialObjs.size())) return;
    if (GameObject* hint = TutorialObjs[static_cast<std::size_t>(index)].get()) hint->SetActive(value);
}

void TutorialHandler::SetText(const std::string& text) {
    if (Text* line = TutorialText.get()) line->text = text;
}

void TutorialHandler::OnEnable() {
    if (GuidanceTexts.size() < kEntries || TutorialObjs.size() < kEntries)
        Debug::LogError("TutorialHandler on '" + gameObject->Path() + "' needs " + std::to_string(kEntries) +
                        " guidance texts and hints, has " + std::to_string(GuidanceTexts.size()) + " and " +
                        std::to_string(TutorialObjs.size()) + "; the missing ones stay blank");
    if (GameObject* pause = pauseButton.get()) pause->SetActive(false);
    if (AeroplaneController* flight = Flight()) {
        flight->m_RollEffect = 0;
        flight->m_PitchEffect = 0;
        flight->m_YawEffect = 0;
    }
    if (Text* line = TutorialText.get()) line->gameObject->SetActive(true);
    ObjectsOnInStart(true);
}

void TutorialHandler::OnDisable() {
    // Switched off in the middle of a step (not by the steps themselves): the
    // wait ends with the panel, and so must its freeze.
    if (awaiting_ != Awaiting::Nothing && Time::timeScale() == kFrozen) Time::timeScale(1);
    awaiting_ = Awaiting::Nothing;
}

void TutorialHandler::ObjectsOnInStart(bool value) {
    for (int i = 0; i < 2; ++i) {
        SetText(value ? Guidance(i) : std::string());
        ShowHint(i, value);
    }
}

void TutorialHandler::OnJoystick() {
    ObjectsOnInStart(false);
    ShowHint(1, true);
}

void TutorialHandler::OnDragPressed() {
    if (once) return;
    ObjectsOnInStart(false);
    SetText({});
    once = true;
}

void TutorialHandler::DelayedHoldingOn() { StartSteps(); }

void TutorialHandler::StartSteps() {
    if (!gameObject->activeInHierarchy()) return;  // the tutorial is over
    StartCoroutine(Steps());
}

Routine TutorialHandler::FrozenUntil(Awaiting what) {
    awaiting_ = what;
    Time::timeScale(kFrozen);
    // The back key may open the pause dialog meanwhile; its Resume sets the
    // time scale to 1, so the freeze is put back once the dialog is gone.
    co_await WaitUntil([what] {
        if (Paused()) return false;
        if (Time::timeScale() != kFrozen) Time::timeScale(kFrozen);
        return Reached(what);
    });
    awaiting_ = Awaiting::Nothing;
    Time::timeScale(1);
}

Routine TutorialHandler::Steps() {
    GameHandler* gh = GameHandler::gh.get();
    const int s = gh && gh->isJoystick ? 1 : 0;
    // Inverted, the same axis value comes from the other way of the stick or
    // device, so the step says so where the scene has the words for it.
    const int inverted = kInvertedPitch + s;
    const bool saysInverted = PlayerSettings::On(Setting::InvertPitch) &&
                              inverted < static_cast<int>(GuidanceTexts.size()) &&
                              inverted < static_cast<int>(TutorialObjs.size());
    const int pitch = saysInverted ? inverted : 2 + 2 * s;

    SetText(Guidance(pitch));
    ShowHint(pitch, true);
    co_await FrozenUntil(Awaiting::StickDown);
    if (AeroplaneController* flight = Flight()) flight->m_PitchEffect = kPitchEffect;
    co_await WaitForSeconds(7.5);

    ShowHint(2, false);
    ShowHint(4, false);
    ShowHint(pitch, false);
    SetText({});
    co_await WaitForSeconds(2);

    SetText(Guidance(3 + 2 * s));
    ShowHint(3 + 2 * s, true);
    co_await FrozenUntil(Awaiting::StickRight);
    if (AeroplaneController* flight = Flight()) {
        flight->m_RollEffect = kRollEffect;
        flight->m_YawEffect = kYawEffect;
    }
    co_await WaitForSeconds(10);

    if (GameObject* pause = pauseButton.get()) pause->SetActive(true);
    ShowHint(3, false);
    ShowHint(5, false);
    SetText({});
    if (GameHandler* controller = GameHandler::gh.get())
        if (Text* top = controller->TopBarText.get()) top->text = "Follow The Rings";
    co_await WaitForSeconds(1);

    gameObject->SetActive(false);
}

template <>
const bool ComponentTable<TutorialHandler>::registered = ComponentRegistration<TutorialHandler>("TutorialHandler")
                            .Field("pauseButton", &TutorialHandler::pauseButton)
                            .Field("TutorialText", &TutorialHandler::TutorialText)
                            .Field("GuidanceTexts", &TutorialHandler::GuidanceTexts)
                            .Field("TutorialObjs", &TutorialHandler::TutorialObjs)
                            .Field("once", &TutorialHandler::once)
                            .Op("OnJoystick", &TutorialHandler::OnJoystick)
                            .Op("OnDragPressed", &TutorialHandler::OnDragPressed)
                            .Op("DelayedHoldingOn", &TutorialHandler::DelayedHoldingOn)
                            .Op("ObjectsOnInStart", &TutorialHandler::ObjectsOnInStart)
                            .Commit();

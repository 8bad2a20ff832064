#pragma once
// The gameplay scene of GameplayFixture with the rest of what the control
// schemes, the tutorial and the mission actions reach: the pause button, the
// failure panel, the scheme choice and help windows, the tutorial handler on
// the tutorial panel (six guidance lines and hints), the reminder object with
// its sound, and the flight model on the aeroplane.
// Call AddPanels() right after Load().

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/flight/AeroplaneController.h"
#include "game/missions/TutorialHandler.h"
#include "tests/support/GameplayFixture.h"

namespace play_test {

inline constexpr const char* kBuzzClip = "sounds/tick.wav";  // the reminder's own source

class PanelsScene : public GameplayFixture {
protected:
    void AddPanels() {
        failed = GameObject::Create("LevelFailedbg");
        failed->SetActive(false);
        choice = GameObject::Create("controllerWindow");
        choice->SetActive(false);
        help = GameObject::Create("controllerHelpWindow");
        help->SetActive(false);
        pauseButton = GameObject::Create("Pause", mobileControls->transform);

        GameObject* buzzerObject = GameObject::Create("Buzzer");
        buzzer = buzzerObject->transform;
        buzz = buzzerObject->AddComponent<AudioSource>();
        buzz->clip = kBuzzClip;

        tutorial = tutorialPanel->AddComponent<TutorialHandler>();
        GameObject* line = GameObject::Create("TutorialText", tutorialPanel->transform);
        line->SetActive(false);
        tutorialText = line->AddComponent<Text>();
        tutorial->TutorialText = tutorialText;
        tutorial->pauseButton = pauseButton;
        for (int i = 0; i < 8; ++i) {
            tutorial->GuidanceTexts.push_back("Guidance number " + std::to_string(i));
            GameObject* hint = GameObject::Create("Hint" + std::to_string(i));
            hint->SetActive(false);
            hints.push_back(hint);
            tutorial->TutorialObjs.push_back(hint);
        }

        flight = plane->AddComponent<AeroplaneController>();
        gh->LevelFailedbg = failed;
        gh->controllerWindow = choice;
        gh->controllerHelpWindow = help;
        gh->buzzerObj = buzzer;
    }

    bool Shows(int hint) const { return hints[static_cast<std::size_t>(hint)]->activeSelf(); }

    GameObject* failed = nullptr;
    GameObject* choice = nullptr;
    GameObject* help = nullptr;
    GameObject* pauseButton = nullptr;
    Transform* buzzer = nullptr;
    AudioSource* buzz = nullptr;
    TutorialHandler* tutorial = nullptr;
    Text* tutorialText = nullptr;
    std::vector<GameObject*> hints;
    AeroplaneController* flight = nullptr;
};

}  // namespace play_test

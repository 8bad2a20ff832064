// The mission actions of the level controller: the objective reminder and
// its sound rules, the supply drop with its cut-scene on real time, and the
// rescue markers revealed one a second.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/Camera.h"
#include "tests/missions/MissionScene.h"
#include "tests/play/PanelsScene.h"

namespace play_test {
namespace {

// --- the objective reminder ---

struct BuzzCase {
    // Also the suffix of the generated test name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    // Called once just after OK, with the 5 s still to run, so whatever it sets up has to last
    // until then.
    std::function<void(PanelsScene&)> before;  // what the scene looks like when the 5 s are up
    // Decides between one play and none. The growth of the object is expected in every case.
    bool sounds;
};
// GoogleTest finds this by argument-dependent lookup, so it belongs in the namespace of BuzzCase.
// A failure then shows the name and not the raw bytes of the struct.
void PrintTo(const BuzzCase& c, std::ostream* os) { *os << c.name; }

// The case table's lambdas are outside the class and cannot reach the protected members of
// PanelsScene, so these public getters pass them out. The lambdas take a PanelsScene because
// BuzzCase is declared before this class; their downcast holds because the test hands over itself.
class Reminder : public PanelsScene, public ::testing::WithParamInterface<BuzzCase> {
public:
    GameObject* Paused() { return paused; }
    GameObject* Failed() { return failed; }
    GameObject* Complete() { return levelComplete; }
    GameObject* TutorialPanel() { return tutorialPanel; }
    Text* TutorialLine() { return tutorialText; }
    GameHandler* Controller() { return gh; }
};

// The steps bracket the moment of the reminder: nothing at 4.95 s, the sound by 5.05 s, full size
// at about 6.01 s, and no second sound in the 10 s after that.
TEST_P(Reminder, PulsesOnceFiveSecondsAfterOkAndSoundsOnlyWhenItShould) {
    const BuzzCase& c = GetParam();
    // Stored before Load, so the scene starts with the value already in place.
    PlayerPrefs::SetInt("ControllerType", 1);
    Load();
    AddPanels();
    gh->Ok_Dialogue_Pressed();
    c.before(*this);
    RunReal(4.95);
    EXPECT_EQ(Plays(kBuzzClip), 0);
    EXPECT_EQ(buzzer->localScale(), Vector3(1));
    RunReal(0.1);
    EXPECT_EQ(Plays(kBuzzClip), c.sounds ? 1 : 0);
    RunReal(0.96);  // a second of unscaled time: full size whatever the time scale
    EXPECT_NEAR(buzzer->localScale().x, 1.5f, 0.02f);
    RunReal(10);
    EXPECT_EQ(Plays(kBuzzClip), c.sounds ? 1 : 0) << "it is not repeated";
}

INSTANTIATE_TEST_SUITE_P(
    MissionActions, Reminder,
    ::testing::Values(BuzzCase{"Flying", [](PanelsScene&) {}, true},
                      BuzzCase{"Paused", [](PanelsScene& s) { static_cast<Reminder&>(s).Controller()->GamePaused(); },
                               false},
                      BuzzCase{"PausedWithTheTutorialSpeaking",
                               [](PanelsScene& s) {
                                   auto& r = static_cast<Reminder&>(s);
                                   r.TutorialPanel()->SetActive(true);
                                   // Six characters are enough to let the reminder sound in a
                                   // paused game, while the five of "Pull!" in the next case are
                                   // not. The pair pins the limit from both sides.
                                   r.TutorialLine()->text = "Pull!!";
                                   r.Controller()->GamePaused();
                               },
                               true},
                      BuzzCase{"PausedWithAShortTutorialLine",
                               [](PanelsScene& s) {
                                   auto& r = static_cast<Reminder&>(s);
                                   // The panel is up here too, so the silence comes from the short
                                   // line and not from a hidden panel.
                                   r.TutorialPanel()->SetActive(true);
                                   r.TutorialLine()->text = "Pull!";
                                   r.Controller()->GamePaused();
                               },
                               false},
                      BuzzCase{"LevelCompletedMeanwhile",
                               [](PanelsScene& s) { static_cast<Reminder&>(s).Controller()->LevelCompleteHandler(); },
                               false},
                      BuzzCase{"FailurePanelUp", [](PanelsScene& s) { static_cast<Reminder&>(s).Failed()->SetActive(true); },
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses the fixture without a parameter, so GetParam must not be called here. At 5.99 s the object
// is almost at 1.5, and by 7.09 s it is back at 1. The second half repeats this with game time
// nearly stopped.
TEST_F(Reminder, GrowsOnUnscaledTimeAndShrinksBackInGameTime) {
    Load();
    AddPanels();
    gh->Ok_Dialogue_Pressed();
    RunReal(5.99);
    EXPECT_NEAR(buzzer->localScale().x, 1.5f, 0.01f);
    RunReal(1.1);
    EXPECT_NEAR(buzzer->localScale().x, 1.0f, 1e-4f);
    Time::timeScale(0.001f);
    Load();
    AddPanels();
    gh->Ok_Dialogue_Pressed();
    // Set again after OK, so that the wait runs slowly whatever Load and OK left behind. Of the 8
    // real seconds, 5 are the wait and 1 the growth; the other 2 give only 0.002 s of game time,
    // too little to shrink visibly.
    Time::timeScale(0.001f);
    RunReal(8);
    EXPECT_GT(buzzer->localScale().x, 1.45f) << "the way back waits for game time";
}

// --- the supply drop ---

class SupplyDrop : public MissionScene {
protected:
    // copies is indexed like the aeroplanes: copies[2] stands in for aeroplane 2.
    struct Target {
        DropSuppliesScript* script;
        GameObject* cutscene;
        std::vector<GameObject*> copies;
    };
    // `count` drop targets 20 m apart along the flight line, each with its cut-scene set.
    void BuildDropLevel(int count) {
        kind.drop = true;
        // Set before Load, as the objects have to be there when the level starts. count is
        // captured by value because the stored function outlives this call's parameter.
        furnish = [this, count] {
            for (int i = 0; i < count; ++i) {
                Target t;
                // Three targets come to lie at 10, 30 and 50.
                t.script = AddDropTarget(10.0f + 20.0f * i);
                t.cutscene = GameObject::Create("Cutscene" + std::to_string(i));
                t.cutscene->SetActive(false);
                // An uneven scale of 2 in x makes the mirroring provable: the result must be -2,
                // which a plain reset to -1 would not give.
                t.cutscene->transform->localScale({2, 1, 1});
                t.cutscene->AddComponent<Camera>();
                t.script->cutsceneObject = t.cutscene;
                for (int p = 0; p < planeCount; ++p) {
                    GameObject* copy = GameObject::Create("Copy" + std::to_string(p), t.cutscene->transform);
                    copy->SetActive(false);
                    t.copies.push_back(copy);
                    t.script->planes.push_back(copy);
                }
                targets.push_back(t);
            }
        };
        Load(0, 2);
        // Made after Load because mobileControls, its parent, comes with the loaded scene.
        hudText = GameObject::Create("Hud", mobileControls->transform)->AddComponent<Text>();
    }
    Camera* FollowCamera() { return followRig->GetComponentInChildren<Camera>(true); }
    // Flies into the next target and presses the drop button.
    void ReachAndDrop() {
        // 0.4 s at 50 is 20 m, the distance between targets, so each call brings the next one
        // within reach.
        Fly({0, 0, 50}, 0.4);
        // A failed ASSERT leaves only this helper: the button is then not pressed, but the calling
        // test goes on.
        ASSERT_TRUE(body->isKinematic()) << "held at the target";
        ASSERT_TRUE(dropButton->activeSelf());
        gh->DropPacket();
    }

    std::vector<Target> targets;
    Text* hudText = nullptr;
};

// The drop starts at the button. At 7.9 s everything is still held, and at 8.1 s the aeroplane,
// the camera and the HUD are back, although the game was paused throughout.
TEST_F(SupplyDrop, PlaysTheTargetsCutsceneForEightRealSecondsThenHandsTheAeroplaneBackMirrored) {
    BuildDropLevel(3);
    ReachAndDrop();
    const Target& t = targets[0];
    EXPECT_FALSE(dropButton->activeSelf());
    EXPECT_TRUE(t.cutscene->activeSelf());
    EXPECT_TRUE(t.copies[2]->activeSelf()) << "the flown aeroplane's copy";
    EXPECT_FALSE(t.copies[0]->activeSelf());
    EXPECT_FALSE(t.copies[1]->activeSelf());
    EXPECT_FALSE(hudText->enabled()) << "the HUD is hidden";
    EXPECT_FALSE(FollowCamera()->enabled());
    EXPECT_EQ(ActiveCameras(), 1) << "the cut-scene's camera shows the drop";

    gh->GamePaused();  // a pause does not lengthen it
    RunReal(7.9);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(t.cutscene->activeSelf());
    RunReal(0.2);
    gh->Resume();
    EXPECT_FALSE(body->isKinematic()) << "flies on from where it was held";
    EXPECT_TRUE(FollowCamera()->enabled());
    EXPECT_TRUE(hudText->enabled());
    EXPECT_FALSE(t.cutscene->activeSelf());
    RunReal(0.2);
    EXPECT_FLOAT_EQ(t.cutscene->transform->localScale().x, -2.0f) << "the set ends mirrored along its local X";
    EXPECT_FALSE(fireWorks->activeSelf()) << "not the last target";
}

// Two full rounds of 8.1 s come first and must not complete the level. In the third the fireworks
// are still off at 7.9 s and on at 8.1 s.
TEST_F(SupplyDrop, TheLastTargetsDropCompletesTheLevelEightSecondsAfterItsButton) {
    BuildDropLevel(3);
    for (int i = 0; i < 2; ++i) {
        ReachAndDrop();
        RunReal(8.1);
        // The aeroplane must be free again, or the next ReachAndDrop could not fly it to its
        // target.
        ASSERT_FALSE(body->isKinematic());
        EXPECT_FALSE(fireWorks->activeSelf());
    }
    ReachAndDrop();
    RunReal(7.9);
    EXPECT_FALSE(fireWorks->activeSelf());
    RunReal(0.2);
    EXPECT_TRUE(fireWorks->activeSelf()) << "the completion sequence started";
}

TEST_F(SupplyDrop, ADropButtonWithNoTargetReachedSaysSoAndDoesNothing) {
    BuildDropLevel(1);
    gh->DropPacket();
    RunReal(9);
    EXPECT_FALSE(targets[0].cutscene->activeSelf());
    // Exactly one message is expected, and the ASSERT stops the test before logged[0] is read from
    // an empty list.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("no drop target"), std::string::npos) << logged[0];
}

// --- the rescue markers ---

using RescueMarkers = GameplayFixture;

TEST_F(RescueMarkers, AppearOneASecondTheFirstASecondAfterOk) {
    std::vector<GameObject*> markers;
    // Capturing the local list by reference works because Load runs this while the test body, and
    // so the list, is still alive.
    furnish = [&] {
        for (int i = 0; i < 4; ++i) {
            GameObject* m = GameObject::Create("Marker" + std::to_string(i), rings->transform);
            m->SetActive(false);
            markers.push_back(m);
        }
    };
    Load();
    // Set after Load but before OK, since OK is what starts the reveal.
    level->isRescueLevel = true;
    gh->Ok_Dialogue_Pressed();
    gh->GamePaused();  // real time: a pause does not hold them up
    for (int i = 0; i < 4; ++i) {
        // Each round takes one second. Marker 2, for example, is still hidden at 2.9 s and shown
        // at 3.0 s.
        RunReal(0.9);
        EXPECT_FALSE(markers[static_cast<std::size_t>(i)]->activeSelf()) << i;
        RunReal(0.1);
        // Checks the whole row each time: the earlier markers stay on and the later ones are still
        // off.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(markers[static_cast<std::size_t>(k)]->activeSelf(), k <= i) << i << " " << k;
    }
}

}  // namespace
}  // namespace play_test

// The shipped gameplay scene's tutorial, control schemes, drop targets and
// rescue points: wired as the code expects, the tilt group writing every axis
// the aeroplane and the tutorial read, and a machine without a motion sensor
// flying straight with tilt chosen.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/input/DeviceTilt.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDownTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/controls/ControllerLog.h"
#include "game/controls/Joystick.h"
#include "game/controls/TiltInput.h"
#include "game/flight/AeroplaneController.h"
#include "game/missions/DropSuppliesScript.h"
#include "game/missions/LevelHandler.h"
#include "game/missions/RescuedHandler.h"
#include "game/missions/TutorialHandler.h"
#include "game/missions/TutorialStart.h"
#include "game/play/GameHandler.h"
#include "game/presentation/CutsceneTweener.h"
#include "game/presentation/LookAtCamera.h"
#include "game/presentation/TweenManager.h"
#include "tests/content/ContentFixture.h"

namespace {

using VIM = VirtualInputManager;

// Checks the gameplay scene in two ways. Scene loads it without pressing OK, for tests that only
// inspect fields and children; Fly stores a level and a control scheme, starts the flight and lets
// the scheme settle, for tests of the controls. Those put in a key, touch, controller or tilt
// reading, or none at all, run some frames so that it can reach the virtual axes, and then read
// the axes by name. The Input state is static, so it is reset when a test ends.
class MissionContent : public ContentFixture {
protected:
    // Runs even when an ASSERT has ended the test early, so a key still held or a tilt still set
    // cannot leak into the next test.
    ~MissionContent() override { Input::Reset(); }

    // The gameplay scene on `level` with `scheme` chosen before ("ControllerType"), OK pressed.
    GameHandler* Fly(int level, int scheme) {
        // Both preferences have to be stored before LoadAndPressOk, which loads the scene and
        // starts the flight.
        PlayerPrefs::SetInt("CurrentLevel", level);
        PlayerPrefs::SetInt("ControllerType", scheme);
        if (!LoadAndPressOk()) return nullptr;
        runtime.RunSeconds(1.5, kStep);  // past the scheme's switching off and on again
        return GameHandler::gh.get();
    }
    // No OK is pressed, so the flight has not been started when the wiring is read. Gives null if
    // the scene did not load.
    GameHandler* Scene() {
        if (!Load(kGameplayScene)) return nullptr;
        return GameHandler::gh.get();
    }
    // Nothing with a collider, a body or the "Player" tag below `root`: a
    // cut-scene copy must not set off the world's triggers.
    static void ExpectLooksOnly(GameObject* root) {
        // Passing true takes in inactive objects, which matters because copies may be stored
        // switched off.
        EXPECT_TRUE(root->GetComponentsInChildren<Collider>(true).empty()) << root->Path();
        EXPECT_TRUE(root->GetComponentsInChildren<Rigidbody>(true).empty()) << root->Path();
        // A tag is not a component, so the tree is walked by hand with a stack, root included; the
        // order of the visits does not matter.
        std::vector<GameObject*> todo{root};
        while (!todo.empty()) {
            GameObject* go = todo.back();
            todo.pop_back();
            EXPECT_NE(go->tag, "Player") << go->Path();
            for (Transform* c : go->transform->children()) todo.push_back(c->gameObject);
        }
    }
    // A cut-scene set: inactive, with its camera and its tour behind a fader.
    static void ExpectCutsceneSet(GameObject* set) {
        // ASSERT macros return from the function they stand in, which is why this helper is void;
        // a failure ends these checks but not the calling test.
        ASSERT_NE(set, nullptr);
        EXPECT_FALSE(set->activeSelf());
        auto* tour = set->GetComponentInChildren<Velkor::CutsceneTweener>(true);
        ASSERT_NE(tour, nullptr) << set->Path();
        // Without this an empty tour would pass, as the loop below would check nothing.
        ASSERT_FALSE(tour->CameraTransform.empty());
        for (const Velkor::TransitionTween& shot : tour->CameraTransform) {
            EXPECT_NE(shot.startingTransform.get(), nullptr);
            EXPECT_NE(shot.endingTransform.get(), nullptr);
        }
        ASSERT_NE(tour->cameraObject.get(), nullptr);
        EXPECT_NE(tour->cameraObject->GetComponent<Camera>(), nullptr);
        // The camera has to be inside the set so that it goes active and inactive together with
        // it.
        EXPECT_TRUE(tour->cameraObject->IsChildOf(set->transform));
        ASSERT_NE(tour->fader.get(), nullptr);
        EXPECT_FALSE(tour->fader->gameObject->activeSelf());
        EXPECT_NE(tour->faderTweenManager.get(), nullptr);
    }
};

TEST_F(MissionContent, TheTutorialIsTheFirstLevelAndItsPanelStickAndTriggerAreWired) {
    GameHandler* gh = Scene();
    ASSERT_NE(gh, nullptr) << Logged();
    auto* level = gh->Levels[0]->GetComponent<LevelHandler>();
    EXPECT_TRUE(level->isTutorialLevel);

    auto* tutorial = gh->Tutorialbg->GetComponent<TutorialHandler>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->pauseButton.get(), Find("Canvas/MobileControls/Pause"));
    ASSERT_NE(tutorial->TutorialText.get(), nullptr);
    EXPECT_EQ(tutorial->TutorialText->gameObject->name, "TutorialText");
    // The six of the steps, then the inverted pitch step's for tilt and stick.
    ASSERT_EQ(tutorial->GuidanceTexts.size(), 8u);
    ASSERT_EQ(tutorial->TutorialObjs.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        // Texts and objects are parallel lists, so index i means the same step in both; a size
        // above 5 rules out an empty text.
        EXPECT_GT(tutorial->GuidanceTexts[i].size(), 5u) << i;
        ASSERT_NE(tutorial->TutorialObjs[i].get(), nullptr) << i;
        EXPECT_FALSE(tutorial->TutorialObjs[i]->activeSelf()) << i;
    }
    auto* start = gh->Levels[0]->GetComponentInChildren<TutorialStart>(true);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->TH.get(), tutorial);

    // The first touch of the stick reaches the tutorial.
    GameObject* knob = Find("Canvas/MobileControls/Stick/Joystick");
    auto* touch = knob->GetComponent<PointerDownTrigger>();
    ASSERT_NE(touch, nullptr);
    ASSERT_EQ(touch->onPointerDown.size(), 1u);
    EXPECT_EQ(touch->onPointerDown[0].target.get(), gh->Tutorialbg.get());
    EXPECT_EQ(touch->onPointerDown[0].op, "OnDragPressed");

    // The choice reports itself; the help window closes with OK.
    EXPECT_NE(gh->controllerWindow->GetComponent<ControllerLog>(), nullptr);
    for (const char* scheme : {"Joystick", "Tilt"}) {
        auto& click = Find(std::string("Canvas/controllerWindow/Panel/") + scheme)->GetComponent<Button>()->onClick;
        // The log call is the second binding, so entry 1 needs this size check first; its
        // operation is the scheme name plus Log, for example TiltLog.
        ASSERT_EQ(click.size(), 2u) << scheme;
        EXPECT_EQ(click[1].component, "ControllerLog");
        EXPECT_EQ(click[1].op, std::string(scheme) + "Log");
    }
    EXPECT_NE(Find("Canvas/controllerHelpWindow/Panel/OK"), nullptr);
}

TEST_F(MissionContent, DropTargetsAndRescuePointsHoldTheirCutsceneSetsWithALooksOnlyCopyOfEachAeroplane) {
    GameHandler* gh = Scene();
    ASSERT_NE(gh, nullptr) << Logged();
    // Counted because the loops below pass silently when a level has no drop target or rescue
    // point; the totals at the end prove that something was checked.
    int drops = 0, rescues = 0;
    for (const Ref<GameObject>& levelObject : gh->Levels) {
        SCOPED_TRACE(levelObject->name);
        for (auto* drop : levelObject->GetComponentsInChildren<DropSuppliesScript>(true)) {
            ++drops;
            ExpectCutsceneSet(drop->cutsceneObject.get());
            // One copy per aeroplane of the gameplay scene, so adding an aeroplane there means
            // adding a copy to each drop target and rescue point.
            ASSERT_EQ(drop->planes.size(), gh->Planes.size());
            for (const Ref<GameObject>& copy : drop->planes) {
                ASSERT_NE(copy.get(), nullptr);
                EXPECT_FALSE(copy->activeSelf());
                EXPECT_TRUE(copy->transform->IsChildOf(drop->cutsceneObject->transform));
                ExpectLooksOnly(copy.get());
            }
        }
        for (auto* rescue : levelObject->GetComponentsInChildren<RescuedHandler>(true)) {
            ++rescues;
            EXPECT_EQ(rescue->gameObject->name, "RescuePoint");
            EXPECT_GT(rescue->duration, 3.0f);
            ExpectCutsceneSet(rescue->cutsceneObject.get());
            ASSERT_EQ(rescue->planes.size(), gh->Planes.size());
            for (const Ref<GameObject>& copy : rescue->planes) ExpectLooksOnly(copy.get());
            // The people face the cut-scene's own camera: the follow camera is off meanwhile.
            auto faces = rescue->cutsceneObject->GetComponentsInChildren<LookAtCamera>(true);
            ASSERT_FALSE(faces.empty());
            for (LookAtCamera* face : faces) EXPECT_TRUE(face->lookAtCamera->transform->IsChildOf(rescue->cutsceneObject->transform));
        }
    }
    EXPECT_EQ(drops, 5) << "two targets in one drop level, three in the other";
    EXPECT_EQ(rescues, 2);
}

TEST_F(MissionContent, EverySourceOfTheStickSchemeWritesTheTutorialsAxesFully) {
    GameHandler* gh = Fly(1, 1);
    ASSERT_NE(gh, nullptr) << Logged();
    ASSERT_TRUE(gh->isJoystick);
    EventSystem* events = runtime.GetSystem<EventSystem>();
    auto* knob = Find("Canvas/MobileControls/Stick/Joystick")->GetComponent<RectTransform>();
    struct Source {
        const char* name;
        std::function<void(bool down)> hold;  // down: the stick fully down; else fully right
        std::function<void()> letGo;
    };
    const Vector2 centre = knob->screenPosition();
    const Source sources[] = {
        {"a finger on the stick",
         [&](bool down) {
             // Press and move share pointer id 5, so they make one finger's drag. Screen y grows
             // downward here: +160 is a pull down and must give -1 on Mouse Y, whereas the
             // controller stick below reports down as -1 itself.
             events->Press(centre, 5);
             events->Move(centre + (down ? Vector2(0, 160) : Vector2(160, 0)), 5);
         },
         [&] { events->Release(centre, 5); }},
        {"the arrow keys", [](bool down) { Input::SimulateKeyDown(down ? Key::DownArrow : Key::RightArrow); },
         [] {
             Input::SimulateKeyUp(Key::DownArrow);
             Input::SimulateKeyUp(Key::RightArrow);
         }},
        {"a game controller's stick", [](bool down) { Input::SetControllerStick(down ? Vector2(0, -1) : Vector2(1, 0)); },
         [] { Input::SetControllerStick({0, 0}); }},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        for (bool down : {true, false}) {
            source.hold(down);
            runtime.RunFrames(3, kStep);
            if (down) EXPECT_EQ(VIM::GetAxis("Mouse Y"), -1.0f) << "exactly, as the pitch step asks";
            else EXPECT_GT(VIM::GetAxis("Mouse X"), 0.5f);
            source.letGo();
            runtime.RunFrames(3, kStep);
            // Both axes must be back at exactly zero before the next run, or a value left by one
            // source could make the next one pass without writing anything.
            EXPECT_EQ(VIM::GetAxis("Mouse X"), 0.0f);
            EXPECT_EQ(VIM::GetAxis("Mouse Y"), 0.0f);
        }
    }
}

TEST_F(MissionContent, TheTiltGroupWritesWhatTheAeroplaneAndTheTutorialRead) {
    GameHandler* gh = Fly(1, 2);
    ASSERT_NE(gh, nullptr) << Logged();
    ASSERT_FALSE(gh->isJoystick);
    struct Case {
        const char* pose;
        float toward, clockwise;
        float roll, pitch;  // "Horizontal" and "Mouse X"; "Vertical" and "Mouse Y"
    };
    // Ten degrees for 0.4 puts full deflection at 25 degrees on a straight-line scale (10 / 25 =
    // 0.4), so 30 degrees would give 1.2 and has to be held at 1. Tipping towards the player is
    // negative pitch.
    const Case cases[] = {
        {"turned 10 degrees clockwise", 0, 10, 0.4f, 0},
        {"top edge 10 degrees towards the player", 10, 0, 0, -0.4f},
        {"top edge 10 degrees away", -10, 0, 0, 0.4f},
        {"the tilt keys' full tip towards the player", 30, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pose);
        Input::SetAcceleration(DeviceTilt(c.toward, c.clockwise));
        runtime.RunFrames(2, kStep);
        // Horizontal and Vertical are the pair the aeroplane reads, Mouse X and Mouse Y the pair
        // the tutorial reads, so one pose has to show up on both.
        EXPECT_NEAR(VIM::GetAxis("Horizontal"), c.roll, 1e-3f) << "the continuous value, not the three states";
        EXPECT_NEAR(VIM::GetAxis("Mouse X"), c.roll, 1e-3f);
        EXPECT_NEAR(VIM::GetAxis("Vertical"), c.pitch, 1e-3f);
        EXPECT_NEAR(VIM::GetAxis("Mouse Y"), c.pitch, 1e-3f);
    }
    // Reads the pose the loop left behind, so the 30 degree case has to stay last in the table;
    // after a 10 degree one the axis would be at 0.4 or -0.4 at most.
    EXPECT_EQ(VIM::GetAxis("Mouse Y"), -1.0f) << "exactly, as the tutorial's pitch step asks";
}

TEST_F(MissionContent, WithTiltChosenAndNoMotionSensorTheAeroplaneFliesStraight) {
    Input::Reset();  // nothing has ever reported
    GameHandler* gh = Fly(1, 2);
    ASSERT_NE(gh, nullptr) << Logged();
    auto* flight = gh->CurrentPlane()->GetComponent<AeroplaneController>();
    Transform* plane = gh->CurrentPlane()->transform;
    // Heading in radians from +z towards +x: a forward of (0, 0, 1) gives 0 and (1, 0, 0) gives pi
    // / 2. Taken now, as the reference for the turn measured after the 8 seconds.
    const float heading = std::atan2(plane->forward().x, plane->forward().z);
    runtime.RunSeconds(8, kStep);
    EXPECT_EQ(VIM::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(VIM::GetAxis("Vertical"), 0.0f);
    // The angles are in radians, so they are converted before being held against limits in
    // degrees; pitch gets the wider limit, 8 against 3.
    EXPECT_LT(std::fabs(flight->RollAngle()) * Mathf::Rad2Deg, 3.0f);
    EXPECT_LT(std::fabs(flight->PitchAngle()) * Mathf::Rad2Deg, 8.0f);
    EXPECT_LT(std::fabs(std::atan2(plane->forward().x, plane->forward().z) - heading) * Mathf::Rad2Deg, 3.0f);
}

}  // namespace

// The camera helpers: the cut-scene camera's endless tour with its fader,
// facing the camera, and the zoom on enable.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/presentation/CutsceneTweener.h"
#include "game/presentation/FOVChanger.h"
#include "game/presentation/LookAtCamera.h"
#include "game/presentation/TweenManager.h"

namespace {

// Builds small scenes in a Runtime, steps them in frames of 10 ms, and reads the camera, the fader
// and the transforms back between steps. One fixture owns the Runtime and the stepping; the one
// derived from it adds a tour whose shots have known places. A test builds its scene first,
// because the build callback fills in the pointers it checks. The tour and the zoom start on
// enable, so each is added to a hidden object, configured, and then shown. The time scale is
// global and is put back to 1 after each test.
constexpr double kFrame = 0.01;

class CameraHelpers : public ::testing::Test {
protected:
    ~CameraHelpers() override { Time::timeScale(1); }
    void Build(const std::function<void()>& build) { runtime.BuildScene("cut-scene", build); }
    // Seconds here are real time: a time scale below 1 shrinks what the game sees of them, not the
    // number of frames run.
    void Run(double seconds) { runtime.RunSeconds(seconds, kFrame); }
    static Transform* Mark(const char* name, Vector3 position, Vector3 euler) {
        Transform* t = GameObject::Create(name)->transform;
        t->position(position);
        t->eulerAngles(euler);
        return t;
    }
    Runtime runtime;
};

class CutsceneTour : public CameraHelpers {
protected:
    // Two shots of 3 s, a fader whose fade back takes 1 s; the tour starts when its object wakes.
    void BuildTour(int shots = 2) {
        // The rig stays hidden until the fader, the preset and the shots are in place, because
        // showing it starts the tour at once and an empty shot list would give it nothing to place
        // the camera at.
        Build([&] {
            camera = GameObject::Create("CutsceneCamera")->transform;
            GameObject* faderObject = GameObject::Create("Fader");
            faderObject->SetActive(false);
            fader = faderObject->AddComponent<Image>();
            auto* preset = faderObject->AddComponent<Velkor::TweenManager>();
            preset->isPosition = false;
            preset->duration = 1;
            GameObject* rig = GameObject::Create("Tour");
            rig->SetActive(false);
            tour = rig->AddComponent<Velkor::CutsceneTweener>();
            tour->cameraObject = camera;
            tour->fader = fader;
            tour->faderTweenManager = preset;
            for (int i = 0; i < shots; ++i) {
                // Shots lie 100 apart in x and each moves from z = 0 to z = 50, so X() tells which
                // shot the camera is in and Z() how far along it is. Shot 1 runs from (100, 10, 0)
                // to (100, 10, 50).
                const float x = 100.0f * i;
                Velkor::TransitionTween shot;
                shot.startingTransform = Mark("Start", {x, 10, 0}, {0, 0, 0});
                shot.endingTransform = Mark("End", {x, 10, 50}, {0, 90, 0});
                tour->CameraTransform.push_back(shot);
            }
            rig->SetActive(true);
        });
    }
    bool FaderShown() const { return fader->gameObject->activeSelf(); }
    float X() const { return camera->position().x; }
    float Z() const { return camera->position().z; }

    Transform* camera = nullptr;
    Image* fader = nullptr;
    Velkor::CutsceneTweener* tour = nullptr;
};

// One cycle takes 5 s: 3 s of movement, 1 s held at the end behind the fader, then a cut and 1 s
// of fading back before the next move starts. Each check falls slightly past a boundary, so a few
// frames of rounding do not matter. The index already names the next shot while the camera still
// stands at the end of the old one.
TEST_F(CutsceneTour, MovesThroughEachShotThenCutsBehindTheFaderAndLoops) {
    BuildTour();
    EXPECT_EQ(tour->index, 0);
    EXPECT_EQ(camera->position(), Vector3(0, 10, 0)) << "placed at shot 0's start at once";
    Run(1.5);
    EXPECT_GT(Z(), 0.0f);
    EXPECT_LT(Z(), 50.0f);
    EXPECT_FALSE(FaderShown());

    Run(1.55);  // 3.05 s: the move of shot 0 is over
    EXPECT_NEAR(Z(), 50.0f, 1e-3f);
    EXPECT_NEAR(camera->eulerAngles().y, 90.0f, 0.01f);
    EXPECT_TRUE(FaderShown());
    EXPECT_EQ(tour->index, 1);
    Run(0.9);  // 3.95 s: the second behind the fader
    EXPECT_NEAR(X(), 0.0f, 1e-3f);
    EXPECT_NEAR(Z(), 50.0f, 1e-3f);

    Run(0.1);  // 4.05 s: the cut to shot 1's start, fading back
    EXPECT_NEAR(X(), 100.0f, 1e-3f);
    EXPECT_NEAR(Z(), 0.0f, 0.5f);
    EXPECT_TRUE(FaderShown());
    Run(1.0);  // 5.05 s: clear again, shot 1 moving
    EXPECT_FALSE(FaderShown());
    EXPECT_GT(Z(), 0.0f);

    Run(3.05);  // 8.1 s: shot 1 done, back to shot 0 after the next cut
    EXPECT_TRUE(FaderShown());
    EXPECT_EQ(tour->index, 0);
    Run(1.0);
    EXPECT_NEAR(X(), 0.0f, 1e-3f) << "the tour repeats";
}

TEST_F(CutsceneTour, OnlyThePauseBehindTheFaderCountsRealTime) {
    BuildTour();
    // At half speed 3.05 real seconds are 1.525 s of the 3 s shot. OutQuad at one half gives 1 -
    // 0.5 * 0.5 = 0.75, hence z near 37.5. If the pause ran in game time it would last two real
    // seconds, and the camera would still be at x = 0 in the last check.
    Time::timeScale(0.5f);
    Run(3.05);
    EXPECT_FALSE(FaderShown()) << "the shot moves in game time: half done";
    EXPECT_NEAR(Z(), 50.0f * 0.75f, 2.0f) << "OutQuad at half time";
    Run(3.0);  // 6.05: shot done
    EXPECT_TRUE(FaderShown());
    Run(1.0);  // the pause: one real second whatever the scale
    EXPECT_NEAR(X(), 100.0f, 1e-3f);
}

// With one shot the next index wraps to 0 again. The second check comes at 8.1 s: the repeated
// move starts at 5 s, after the fade back, and ends at 8 s, so z is 50 once more.
TEST_F(CutsceneTour, ASingleShotRepeatsItself) {
    BuildTour(1);
    Run(4.05);
    EXPECT_EQ(tour->index, 0);
    EXPECT_NEAR(Z(), 0.0f, 0.5f) << "cut back to its own start";
    Run(4.05);
    EXPECT_NEAR(Z(), 50.0f, 0.5f);
}

TEST_F(CutsceneTour, EnablingAgainStartsOverAtTheFirstShot) {
    BuildTour();
    // At 5.5 s shot 1 has been moving for half a second, so a restart has to undo both the index
    // and the camera position.
    Run(5.5);
    ASSERT_EQ(tour->index, 1);
    tour->gameObject->SetActive(false);
    tour->gameObject->SetActive(true);
    EXPECT_EQ(tour->index, 0);
    EXPECT_EQ(camera->position(), Vector3(0, 10, 0));
}

TEST_F(CameraHelpers, LookAtCameraFacesTheMainCameraWhenNoneIsSetEveryFrameOrOnlyAtStart) {
    Transform* main = nullptr;
    LookAtCamera* follows = nullptr;
    LookAtCamera* once = nullptr;
    // Neither component gets a camera, so both must find the one tagged MainCamera. Both objects
    // stand at the origin, which makes the camera's direction the expected forward vector; a dot
    // product of 1 between unit vectors means they match.
    Build([&] {
        GameObject* cam = GameObject::Create("Main");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        main = cam->transform;
        main->position({0, 0, 10});
        follows = GameObject::Create("Sign")->AddComponent<LookAtCamera>();
        once = GameObject::Create("Statue")->AddComponent<LookAtCamera>();
        once->lookOnlyOnAwake = true;
    });
    Run(kFrame);
    EXPECT_NEAR(Vec3::Dot(follows->transform->forward(), {0, 0, 1}), 1.0f, 1e-5f);
    EXPECT_NEAR(Vec3::Dot(once->transform->forward(), {0, 0, 1}), 1.0f, 1e-5f);

    main->position({10, 0, 0});
    Run(kFrame);
    EXPECT_NEAR(Vec3::Dot(follows->transform->forward(), {1, 0, 0}), 1.0f, 1e-5f);
    EXPECT_NEAR(Vec3::Dot(once->transform->forward(), {0, 0, 1}), 1.0f, 1e-5f) << "keeps the look it took at start";
}

TEST_F(CameraHelpers, TheZoomOnEnableTakesOneSecondAlsoInAPausedGame) {
    Camera* lens = nullptr;
    GameObject* zoom = nullptr;
    Build([&] {
        lens = GameObject::Create("Camera")->AddComponent<Camera>();
        lens->fieldOfView = 70;
        zoom = GameObject::Create("Zoom");
        zoom->SetActive(false);
        auto* changer = zoom->AddComponent<FOVChanger>();
        changer->camera = lens;
        changer->targetFOV = 40;
    });
    // At this scale the 1.05 s run below is about one millisecond of game time, so the field of
    // view can reach 40 only if the zoom counts real time. The halfway check bounds the value
    // without fixing the easing curve.
    Time::timeScale(0.001f);
    zoom->SetActive(true);
    Run(0.5);
    EXPECT_GT(lens->fieldOfView, 40.0f);
    EXPECT_LT(lens->fieldOfView, 70.0f);
    Run(0.55);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 40.0f);
}

}  // namespace

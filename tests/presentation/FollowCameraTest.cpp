// The follow-camera rig: behind and above its target from the first frame,
// at its set distance always, swinging round smoothly (not at once) when the
// target turns, following whichever aeroplane the level controller flies.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/play/GameHandler.h"
#include "game/presentation/FollowCamera.h"

namespace {

// Flies its object along its own +z at a steady speed, in game time.
class Glider : public Behaviour {
public:
    // Movement is scaled by delta time: 40 m/s at 60 frames a second is about 0.67 m a frame, and
    // next to nothing when the game is paused.
    float speed = 40;  // m/s
    void Update() override { transform->position(transform->position() + transform->forward() * (speed * Time::deltaTime())); }
};

// Each test builds two gliding aeroplanes and a rig, steps the Runtime at 60 frames a second, and
// compares the rig with a position worked out from the component's own distance and height, so
// changed defaults do not break the checks.
class FollowCameraTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    FollowCameraTest() { Time::timeScale(1); }
    ~FollowCameraTest() override {
        // The controller pointer is static and outlives the test, so it is cleared before the
        // member Runtime takes the scene down; the next test then starts without a controller.
        GameHandler::gh = nullptr;
        Time::timeScale(1);
    }

    void Build(bool explicitTarget) {
        runtime.BuildScene("follow", [&] {
            // The aeroplanes start 500 m apart in x, so a rig following the wrong one misses by
            // far more than the tolerances.
            for (int i = 0; i < 2; ++i) {
                planes[i] = GameObject::Create(i == 0 ? "Plane0" : "Plane1");
                planes[i]->transform->position({i * 500.0f, 80, -1000});
                planes[i]->AddComponent<Glider>();
            }
            rig = GameObject::Create("CameratargetScript");
            follow = rig->AddComponent<FollowCamera>();
            // The two ways of finding a target are kept apart: either the rig is given a
            // transform, or its target stays unset and it must ask the controller for the current
            // aeroplane.
            if (explicitTarget) follow->target = planes[0]->transform;
            else {
                GameObject* controller = GameObject::Create("GameHandler");
                gh = controller->AddComponent<GameHandler>();
                gh->Planes = {planes[0], planes[1]};
            }
        });
        // The controller exists only in the second case. Its aeroplane is chosen after the scene
        // is built, so Snap puts the rig behind that one straight away instead of leaving a swing
        // to finish.
        if (gh) {
            gh->PlaneNo = 1;
            follow->Snap();
        }
    }

    // Where the rig belongs behind `target` flying along `heading`.
    Vector3 Behind(GameObject* target, const Vector3& heading) const {
        // The heading must be a unit vector. It is passed in, not read from the target, so a test
        // can name the place the rig should end up in.
        return target->transform->position() - heading * follow->distance + Vec3::up * follow->height;
    }
    // The rig's distance from the point `height` above the target: `distance` at all times.
    float Reach(GameObject* target) const {
        return Vec3::Distance(rig->transform->position(), target->transform->position() + Vec3::up * follow->height);
    }

    Runtime runtime;
    GameObject* planes[2] = {};
    GameObject* rig = nullptr;
    FollowCamera* follow = nullptr;
    GameHandler* gh = nullptr;
};

TEST_F(FollowCameraTest, StaysBehindAndAboveAStraightFlightLookingAhead) {
    Build(true);
    // The counts add up: the checks come after 1 frame and after 121, when the aeroplane has flown
    // about 81 m. The first shows that no settling time is needed, the second that no lag builds
    // up in straight flight.
    for (int frames : {1, 120}) {
        runtime.RunFrames(frames, kFrame);
        const Vector3 expected = Behind(planes[0], Vec3::forward);
        EXPECT_LT(Vec3::Distance(rig->transform->position(), expected), 1e-3f) << "after " << frames << " frames";
        // Aiming lookAhead metres ahead of the aeroplane, from above and behind: down a little.
        const Vector3 aim = planes[0]->transform->position() + Vec3::forward * follow->lookAhead - rig->transform->position();
        EXPECT_LT(Vec3::Angle(rig->transform->forward(), aim), 0.05f);
        EXPECT_LT(rig->transform->forward().y, 0.0f);
    }
}

TEST_F(FollowCameraTest, SwingsRoundBehindATurningTargetSmoothly) {
    Build(true);
    // A second of straight flight settles the rig, so the gap measured after the turn comes from
    // the turn alone.
    runtime.RunFrames(60, kFrame);
    planes[0]->transform->rotation(Quat::Euler(0, 90, 0));  // now flying along +x

    runtime.RunFrames(1, kFrame);
    EXPECT_GT(Vec3::Distance(rig->transform->position(), Behind(planes[0], Vec3::right)), 10.0f)
        << "one frame after the turn the rig has not jumped round";
    EXPECT_NEAR(Reach(planes[0]), follow->distance, 1e-3f);

    // Starting from infinity lets the first second pass the shrinking test. After that each second
    // must end closer than the one before, while Reach shows that the rig swings on a fixed radius
    // and does not cut across.
    float lastGap = INFINITY;
    for (int second = 0; second < 4; ++second) {
        runtime.RunFrames(60, kFrame);
        const float gap = Vec3::Distance(rig->transform->position(), Behind(planes[0], Vec3::right));
        EXPECT_LT(gap, lastGap) << "closing in, second " << second;
        EXPECT_NEAR(Reach(planes[0]), follow->distance, 1e-3f) << "never stretched by the lag";
        lastGap = gap;
    }
    EXPECT_LT(lastGap, 0.1f) << "behind the new heading";
}

TEST_F(FollowCameraTest, HoldsStillWhileTheGameIsPaused) {
    Build(true);
    runtime.RunFrames(30, kFrame);
    // The turn leaves a swing pending, so a rig that moved in real time would give itself away.
    // One frame runs at the new scale before the reference position is taken; the next 120 frames
    // are two real seconds but only 0.002 s of game time.
    planes[0]->transform->rotation(Quat::Euler(0, 90, 0));
    Time::timeScale(0.001f);
    runtime.RunFrames(1, kFrame);
    const Vector3 before = rig->transform->position();
    runtime.RunFrames(120, kFrame);
    EXPECT_LT(Vec3::Distance(rig->transform->position(), before), 0.05f);
}

TEST_F(FollowCameraTest, FollowsTheAeroplaneTheControllerFliesAndJumpsToANewOne) {
    Build(false);
    runtime.RunFrames(30, kFrame);
    EXPECT_LT(Vec3::Distance(rig->transform->position(), Behind(planes[1], Vec3::forward)), 1e-3f);

    // One frame is allowed for a change of target 500 m away, which rules out smoothing towards
    // it. Snap is not called here, so the rig has to notice the change itself.
    gh->PlaneNo = 0;
    runtime.RunFrames(1, kFrame);
    EXPECT_LT(Vec3::Distance(rig->transform->position(), Behind(planes[0], Vec3::forward)), 1e-3f)
        << "a new aeroplane is taken up at once, not flown over to";

    // The aeroplanes fly on for about 20 m in these 30 frames, so the exact equality shows that
    // the rig does not keep following the last one.
    GameHandler::gh = nullptr;
    const Vector3 left = rig->transform->position();
    runtime.RunFrames(30, kFrame);
    EXPECT_EQ(rig->transform->position(), left) << "nothing to follow: the rig stays";
}

}  // namespace

// The rescue point: the flying aeroplane parked out of sight for the
// cut-scene's game-time duration, then put back 9 m higher with a forward
// push, and the level completed; once per level load.

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "game/missions/RescuedHandler.h"
#include "tests/missions/MissionScene.h"

namespace play_test {
namespace {

// Flies the aeroplane into the rescue point and compares the scene before, during and after the
// cut-scene. Build() prepares the trigger and the set for Load(), then puts the aeroplane into a
// group and turns it, so hiding the group and the later push along the nose can be seen apart from
// the flight along z. On entry the group, camera, listener and HUD go off and the set comes on.
// After the duration they change back, the body is released and pushed, and the level completes.
class RescuePoint : public MissionScene {
protected:
    // A rescue point at z 10 with its cut-scene set and `copies` aeroplane copies in it.
    void Build(int copies) {
        furnish = [this, copies] {
            GameObject* point = AddTrigger("RescuePoint", 10, levelObject->transform, nullptr);
            rescue = point->AddComponent<RescuedHandler>();
            cutscene = GameObject::Create("RescueCutscene");
            cutscene->SetActive(false);
            rescue->cutsceneObject = cutscene;
            // The position in `planes` matters: the copy shown is the one at the flown aeroplane's
            // index, here 2.
            for (int i = 0; i < copies; ++i) {
                GameObject* copy = GameObject::Create("Copy" + std::to_string(i), cutscene->transform);
                copy->SetActive(false);
                rescue->planes.push_back(copy);
            }
        };
        Load(0, 2);
        // The aeroplanes of the shipped scene sit in a group of their own.
        group = GameObject::Create("Planes");
        // Passing true keeps the world position, so joining the group does not move the aeroplane
        // off the flight line.
        plane->transform->SetParent(group->transform, true);
        // Turned 30 degrees away from the flight line, so a push along the nose differs from one
        // along the old velocity.
        plane->transform->rotation(Quat::Euler(0, 30, 0));
        // With this mass an impulse of 100 gives 100 / 2 = 50 m/s; a push that ignored the mass
        // would give another speed.
        body->mass = 2;
        hud = GameObject::Create("Hud", mobileControls->transform)->AddComponent<Text>();
        camera = followRig->GetComponentInChildren<Camera>();
        listener = followRig->GetComponentInChildren<AudioListener>();
        gh->Ok_Dialogue_Pressed();
    }
    RescuedHandler* rescue = nullptr;
    GameObject* cutscene = nullptr;
    GameObject* group = nullptr;
    Text* hud = nullptr;
    Camera* camera = nullptr;
    AudioListener* listener = nullptr;
};

TEST_F(RescuePoint, HidesTheAeroplaneForTheDurationThenLiftsAndPushesItOnAndCompletes) {
    Build(3);
    const Quaternion heading = plane->transform->rotation();
    Fly({0, 0, 50}, 0.3);
    ASSERT_TRUE(rescue->OnceHere);
    EXPECT_FALSE(group->activeSelf()) << "the aeroplane disappears with its group";
    EXPECT_TRUE(cutscene->activeSelf());
    EXPECT_TRUE(rescue->planes[2]->activeSelf());
    EXPECT_FALSE(rescue->planes[0]->activeSelf());
    EXPECT_FALSE(Drawn(*rescue)) << "the marker disappears";
    EXPECT_TRUE(rescue->gameObject->activeSelf()) << "the trigger keeps its routine running";
    EXPECT_FALSE(camera->enabled());
    EXPECT_FALSE(listener->enabled());
    EXPECT_FALSE(hud->enabled());
    EXPECT_TRUE(body->isKinematic());
    const Vector3 parked = plane->transform->position();
    EXPECT_GT(parked.y, 8.99f) << "9 m above where it entered";
    EXPECT_LT(parked.y, 9.01f);

    // The entry was about 0.1 s before the flight ended, so this stops near 2.9 s with the
    // aeroplane still hidden; the 0.3 s below lead to about 3.2 s, when it is back.
    RunReal(2.8, kStep);
    EXPECT_FALSE(group->activeSelf());
    EXPECT_FALSE(fireWorks->activeSelf());
    RunReal(0.3, kStep);
    EXPECT_TRUE(group->activeSelf());
    EXPECT_TRUE(camera->enabled());
    EXPECT_TRUE(listener->enabled());
    EXPECT_TRUE(hud->enabled());
    EXPECT_FALSE(cutscene->activeSelf());
    EXPECT_TRUE(rescue->planes[2]->activeSelf()) << "the copy is left to its set";
    EXPECT_FALSE(body->isKinematic());
    EXPECT_LT(Quat::Angle(plane->transform->rotation(), heading), 0.01f) << "heading as before";
    const Vector3 v = body->velocity();
    EXPECT_NEAR(Vec3::Magnitude(v), 50.0f, 0.01f) << "an impulse of 100 on a mass of 2";
    EXPECT_NEAR(Vec3::Dot(Vec3::Normalized(v), plane->transform->forward()), 1.0f, 1e-4f) << "along the nose";
    EXPECT_TRUE(fireWorks->activeSelf()) << "the level completes";
}

TEST_F(RescuePoint, FiresOncePerLevelLoad) {
    Build(3);
    Fly({0, 0, 50}, 0.3);
    RunReal(3.2, kStep);
    ASSERT_TRUE(group->activeSelf());
    // Returns it to the start, also undoing the 9 m lift, so that the second flight crosses the
    // point in the same way as the first.
    plane->transform->position({0, 0, 0});
    Fly({0, 0, 50}, 0.3);
    EXPECT_TRUE(group->activeSelf()) << "a second entry does nothing";
    EXPECT_FALSE(body->isKinematic());
}

TEST_F(RescuePoint, AnAeroplaneWithoutACopyShowsTheSetAlone) {
    // With a single copy at index 0 there is none for aeroplane 2. The copy of another aeroplane
    // must not stand in for it, and the aeroplane still has to come back.
    Build(1);
    Fly({0, 0, 50}, 0.3);
    EXPECT_TRUE(cutscene->activeSelf());
    EXPECT_FALSE(rescue->planes[0]->activeSelf());
    RunReal(3.2, kStep);
    EXPECT_TRUE(group->activeSelf());
}

TEST_F(RescuePoint, TheDurationIsGameTime) {
    Build(3);
    Fly({0, 0, 50}, 0.3);
    Time::timeScale(0.5f);
    RunReal(5.0, kStep);
    EXPECT_FALSE(group->activeSelf()) << "at half speed 5 s are 2.5 s of game time";
    // 1.4 s at half speed add 0.7 s of game time. Counted in real seconds, the wait would already
    // have ended during the 5 s above.
    RunReal(1.4, kStep);
    EXPECT_TRUE(group->activeSelf());
}

}  // namespace
}  // namespace play_test

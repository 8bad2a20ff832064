/*
 * Drives the throttle and checks what the propeller shows: the solid model at low throttle, or a
 * blur disc whose texture changes as the throttle rises. The controller turns the pilot's input
 * into a throttle, and the animator reads that to choose the renderer and to turn the model. The
 * axes of the spin come from flags on the game handler.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "game/flight/AeroplanePropellerAnimator.h"
#include "tests/support/FlightModelFixture.h"

class AeroplanePropellerAnimatorTest : public FlightModelFixture {
protected:
    void SetUp() override {
        // The model and disc differ in z so that the way of re-parenting shows. Kept in place, the
        // disc stays at 2.1; had it kept its local position under the model it would land at 4.1.
        BuildPlane({0, 100, 0}, Quat::identity, {0, 0, 0}, [&] {
            gh = AddGameHandler();
            model = GameObject::Create("Propeller", plane->transform);
            model->transform->localPosition({0, 0, 2});
            modelRenderer = model->AddComponent<MeshRenderer>();
            disc = GameObject::Create("PropellerBlur", plane->transform);
            disc->transform->localPosition({0, 0, 2.1f});
            discRenderer = disc->AddComponent<MeshRenderer>();
            propeller = plane->AddComponent<AeroplanePropellerAnimator>();
            propeller->m_PropellorModel = model->transform;
            propeller->m_PropellorBlur = disc->transform;
            propeller->m_PropellorBlurTextures = {"blur0.bmp", "blur1.bmp", "blur2.bmp"};
        });
    }
    // The fixed step is global state that one test changes, so it is put back for whatever runs
    // next in the same process.
    void TearDown() override { Time::fixedDeltaTime(0.02f); }

    GameHandler* gh = nullptr;
    GameObject* model = nullptr;
    GameObject* disc = nullptr;
    MeshRenderer* modelRenderer = nullptr;
    MeshRenderer* discRenderer = nullptr;
    AeroplanePropellerAnimator* propeller = nullptr;
};

TEST_F(AeroplanePropellerAnimatorTest, TheBlurDiscReplacesTheModelInStagesOfThrottle) {
    EXPECT_EQ(disc->transform->parent(), model->transform);
    EXPECT_NEAR(disc->transform->position().z, 2.1f, 1e-5f) << "re-parented where it was";

    // Steps of 0.25 s and a throttle rate of 1 per second make the throttle
    // land on exact quarters.
    Time::fixedDeltaTime(0.25f);
    controller->m_ThrottleChangeSpeed = 1;
    struct Step {
        float throttleInput;
        float throttle;
        int32_t state;
        const char* texture;  // of the disc, while it shows
    };
    // The rows build on each other, as each adds a quarter of its input to the throttle. State 0
    // shows the model, so blur0.bmp is never expected on the disc. The tiny third input puts the
    // throttle just over a quarter, where the stage still rounds down to 0; 0.375 gives stage 1,
    // and 0.5 and above stage 2.
    const Step steps[] = {
        {0, 0, 0, nullptr},
        {1, 0.25f, 0, nullptr},
        {1e-6f, 0.25000024f, 0, nullptr},  // just above the start of the blur
        {0.5f, 0.37500024f, 1, "blur1.bmp"},
        {0.5f, 0.50000024f, 2, "blur2.bmp"},
        {1, 0.75000024f, 2, "blur2.bmp"},
        {-1, 0.50000024f, 2, "blur2.bmp"},
        {-1, 0.25000024f, 0, nullptr},
        {-1, 0.00000024f, 0, nullptr},
        {-1, 0, 0, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "throttle " << s.throttle);
        pilot->throttle = s.throttleInput;
        // One frame as long as the fixed step, so the throttle moves once per row.
        runtime.RunFrames(1, 0.25);
        ASSERT_NEAR(controller->Throttle(), s.throttle, 1e-7f);
        EXPECT_EQ(propeller->m_PropellorBlurState, s.state);
        EXPECT_EQ(modelRenderer->enabled(), s.state == 0);
        EXPECT_EQ(discRenderer->enabled(), s.state != 0);
        if (s.texture) {
            EXPECT_EQ(discRenderer->material.texture, s.texture);
        }
    }
}

TEST_F(AeroplanePropellerAnimatorTest, ThePropellerSpinsAboutTheAxesTheLevelChooses) {
    struct Case {
        const char* name;
        bool x, y, z;
    };
    pilot->throttle = 1;
    for (Case c : {Case{"none", false, false, false}, Case{"z", false, false, true}, Case{"x and y", true, true, false}}) {
        SCOPED_TRACE(c.name);
        gh->PlaneRotatorX = c.x;
        gh->PlaneRotatorY = c.y;
        gh->PlaneRotatorZ = c.z;
        // The aeroplane is kept between cases, so each one measures from where the last left the
        // model, and the flags must take effect while running.
        const Quaternion before = model->transform->localRotation();
        Steps(1);
        const float angle = 2000 * controller->Throttle() * static_cast<float>(kStep) * 60;
        // The first step gives 2000 * 0.006 * 0.02 * 60 = 14.4 degrees. An angle near zero would
        // let the checks below pass without any spin.
        ASSERT_GT(angle, 1.0f);
        const Quaternion expected =
            before * Quat::Euler(c.x ? angle : 0.0f, c.y ? angle : 0.0f, c.z ? angle : 0.0f);
        EXPECT_LT(Quat::Angle(model->transform->localRotation(), expected), 0.01f);
        if (!c.x && !c.y && !c.z) {
            EXPECT_EQ(model->transform->localRotation(), before);
        }
    }
}

/*
 * Presses the power button's operation and follows its effects on time scale, engine power, label,
 * radial blur and the camera's field of view. The first five change at once, while the field of
 * view is tweened and needs frames to run. A second press undoes the first.
 */
#include <gtest/gtest.h>

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RadialBlur.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Text.h"
#include "tests/support/FlightModelFixture.h"

class DoublexPowerTest : public FlightModelFixture {
protected:
    void SetUp() override {
        // The field of view is moved by a tween, so the tween system has to be in the runtime
        // before a press.
        runtime.GetOrAddSystem<TweenEngine>();
        BuildPlane({0, 100, 0}, Quat::identity, {0, 0, 0}, [&] {
            GameObject* cameraObject = GameObject::Create("Main Camera");
            camera = cameraObject->AddComponent<Camera>();
            camera->fieldOfView = 50;
            blur = cameraObject->AddComponent<RadialBlur>();
            blur->enabled(false);
            controller->MainCamera = cameraObject;
            label = GameObject::Create("Label")->AddComponent<Text>();
            label->text = "1x";
        });
        Steps(1);
    }
    // As the button's binding does it: the label's object is the argument.
    void Press() {
        const OpInfo* op = TypeRegistry::Find("AeroplaneController")->FindOp("DoublexPower");
        ASSERT_NE(op, nullptr);
        ASSERT_EQ(op->arg, OpInfo::Arg::Object);
        op->invoke(*controller, OpArgument{Ref<GameObject>(label->gameObject)});
    }
    // Runs frames of 1/60 s counted in unscaled time, so the raised time scale does not shorten
    // the wait.
    void RealSeconds(double seconds) { runtime.RunSeconds(seconds, 1.0 / 60.0); }

    Camera* camera = nullptr;
    RadialBlur* blur = nullptr;
    Text* label = nullptr;
};

TEST_F(DoublexPowerTest, EachPressTogglesTheDoubledState) {
    struct State {
        float timeScale, maxEnginePower;
        const char* label;
        float fieldOfView;
        bool blur;
    };
    const State doubled{1.5f, 60, "2x", 60, true};
    const State normal{1, 40, "1x", 50, false};
    // The third press shows that the operation is a true toggle and can be used again after a full
    // round. Power goes from 40 to 60, one and a half times, although the label says 2x.
    for (const State& expected : {doubled, normal, doubled}) {
        SCOPED_TRACE(expected.label);
        Press();
        EXPECT_EQ(Time::timeScale(), expected.timeScale);
        EXPECT_EQ(controller->m_MaxEnginePower, expected.maxEnginePower);
        EXPECT_EQ(controller->MaxEnginePower(), expected.maxEnginePower);
        EXPECT_EQ(label->text, expected.label);
        EXPECT_EQ(blur->enabled(), expected.blur);
        // The tween lasts one second; the extra 0.05 is three frames of margin.
        RealSeconds(1.05);
        EXPECT_FLOAT_EQ(camera->fieldOfView, expected.fieldOfView);
    }
}

TEST_F(DoublexPowerTest, TheFieldOfViewTakesOneRealSecondWhateverTheTimeScale) {
    Press();
    RealSeconds(0.8);  // a game-time tween would be done after 1 / 1.5 s
    EXPECT_GT(camera->fieldOfView, 50.0f);
    EXPECT_LT(camera->fieldOfView, 60.0f);
    RealSeconds(0.25);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(DoublexPowerTest, DoubledThrustIsOneAndAHalfTimesTheNormal) {
    pilot->throttle = 1;
    Steps(100);
    const float normal = controller->EnginePower();
    Press();
    Steps(1);
    EXPECT_NEAR(controller->EnginePower(), controller->Throttle() * 60, 1e-4f);
    // The throttle is still rising, so power compares as at least 0.6 * 60 = 36 against 0.6 * 40 =
    // 24. The limit of 1.49 leaves room for rounding.
    EXPECT_GT(controller->EnginePower(), normal * 1.49f);
}

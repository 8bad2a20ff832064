/*
 * Drives the on-screen stick with pointer events and reads the result in two places: the named
 * axes in VirtualInputManager and the knob's position on the screen. Each test builds a scene with
 * one knob, then presses, drags and releases it with the same finger. The axes live in a registry
 * shared by name and outside the scene, so some tests register a rival axis or switch the knob off
 * and on to see whose value readers get. The last tests replace the finger with keys or a
 * controller stick, which reach the knob as a virtual finger. Screen y points down while the
 * vertical axis is positive upwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/Joystick.h"
#include "game/controls/StickKeyDriver.h"
#include "game/controls/VirtualInputManager.h"
#include "tests/support/FlightFixture.h"

using VIM = VirtualInputManager;

namespace {
// Where the knob rests: engine screen pixels, y down.
constexpr Vector2 kKnob{360, 840};
}  // namespace

// The two pointers are set by Build and belong to its scene, so they must not be used after the
// scenes are unloaded until Build has run again.
class JoystickTest : public FlightFixture {
protected:
    // Builds the canvas and the knob and runs one frame, so the stick is ready for a press when
    // this returns.
    void Build(Joystick::AxisOption axes = Joystick::AxisOption::Both, bool keyDriver = false) {
        runtime.BuildScene("stick", [&] {
            GameObject* canvas = GameObject::Create("Canvas");
            canvas->AddComponent<Canvas>();
            knob = GameObject::Create("Knob", canvas->transform);
            auto* rect = knob->AddComponent<RectTransform>();
            // Has to agree with kKnob, where the tests press. On a 1920 by 1080 screen with its
            // centre at 960, 540 this gives 960 - 600 = 360 and, as y here points up, 540 + 300 =
            // 840.
            rect->anchoredPosition = {-600, -300};
            rect->sizeDelta = {100, 100};
            knob->AddComponent<Image>();
            stick = knob->AddComponent<Joystick>();
            // Chosen while the scene is being built, because the stick registers only the axes
            // named here.
            stick->axesToUse = axes;
            // Added on request only, so the finger tests have a single source moving the knob.
            if (keyDriver) knob->AddComponent<StickKeyDriver>();
        });
        runtime.RunFrames(1);
    }
    // The knob's pivot, engine screen pixels.
    Vector2 KnobOnScreen() const { return knob->GetComponent<RectTransform>()->screenPosition(); }

    GameObject* knob = nullptr;
    Joystick* stick = nullptr;
};

TEST_F(JoystickTest, DragMovesTheKnobByWholePixelsWithinTheRange) {
    struct Case {
        Vector2 drag;  // engine screen pixels from the knob, y down
        float horizontal, vertical;
        Vector2 knobOffset;
    };
    // The range is 100 pixels and fractions are cut towards zero: -37.6 becomes -37 and reads
    // -0.37. Each direction is limited on its own, so a drag of -400, 400 ends in the corner at
    // -100, 100 and not on a circle.
    const Case cases[] = {
        {{250, 0}, 1.0f, 0.0f, {100, 0}},
        {{-37.6f, 0}, -0.37f, 0.0f, {-37, 0}},
        {{0, -250}, 0.0f, 1.0f, {0, -100}},  // pushed up the screen
        {{30.9f, 45.2f}, 0.3f, -0.45f, {30, 45}},
        {{-400, 400}, -1.0f, -1.0f, {-100, 100}},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << ", " << c.drag.y);
        events->Press(kKnob, 1);
        events->Move(kKnob + c.drag, 1);
        EXPECT_EQ(VIM::GetAxis("Horizontal"), c.horizontal);
        EXPECT_EQ(VIM::GetAxis("Vertical"), c.vertical);
        EXPECT_NEAR(KnobOnScreen().x, kKnob.x + c.knobOffset.x, 1e-3f);
        EXPECT_NEAR(KnobOnScreen().y, kKnob.y + c.knobOffset.y, 1e-3f);

        // Released where the drag ended, not at the rest position, so it is the release that
        // brings the knob and both axes back.
        events->Release(kKnob + c.drag, 1);
        EXPECT_EQ(VIM::GetAxis("Horizontal"), 0.0f);
        EXPECT_EQ(VIM::GetAxis("Vertical"), 0.0f);
        EXPECT_NEAR(KnobOnScreen().x, kKnob.x, 1e-3f);
        EXPECT_NEAR(KnobOnScreen().y, kKnob.y, 1e-3f);
    }
}

TEST_F(JoystickTest, OnlyTheChosenAxisIsDrivenAndRegistered) {
    struct Case {
        Joystick::AxisOption axes;
        const char* driven;
        const char* untouched;
    };
    for (Case c : {Case{Joystick::AxisOption::OnlyHorizontal, "Horizontal", "Vertical"},
                   Case{Joystick::AxisOption::OnlyVertical, "Vertical", "Horizontal"}}) {
        SCOPED_TRACE(c.driven);
        // The registry outlives the scene: the first round's hand-made "Vertical" is still in it
        // when the second round wants the stick to drive that name.
        VIM::Clear();
        auto other = std::make_shared<VirtualAxis>(c.untouched);
        VIM::RegisterVirtualAxis(other);
        // A value that neither the full drag nor the release would write, so any write to this
        // axis would show.
        other->Update(0.25f);
        Build(c.axes);
        events->Press(kKnob, 1);
        // Full deflection in both directions at once; a stick driving both axes would turn the
        // other one to 1 as well.
        events->Move(kKnob + Vector2(250, -250), 1);
        EXPECT_EQ(VIM::GetAxis(c.driven), 1.0f);
        EXPECT_EQ(VIM::GetAxis(c.untouched), 0.25f);
        events->Release(kKnob, 1);

        // Switching off must remove only the axis the stick registered itself.
        knob->SetActive(false);
        EXPECT_FALSE(VIM::AxisExists(c.driven));
        EXPECT_TRUE(VIM::AxisExists(c.untouched));
        // Removes this round's knob before the next one is built at the same place.
        runtime.UnloadAllScenes();
    }
}

// The latest registration of a name wins. The rival first takes "Horizontal" from the stick and
// reads 0.6, then loses it when the stick is enabled again.
TEST_F(JoystickTest, ReEnablingReplacesAnotherSourcesAxisOfTheSameName) {
    Build();
    auto other = std::make_shared<VirtualAxis>("Horizontal");
    VIM::RegisterVirtualAxis(other);
    other->Update(0.6f);
    EXPECT_EQ(VIM::GetAxis("Horizontal"), 0.6f);

    knob->SetActive(false);
    knob->SetActive(true);
    // The rival still holds its axis object and can write to it, but the name now leads to the
    // stick's axis, which rests at 0.
    other->Update(0.9f);
    EXPECT_EQ(VIM::GetAxis("Horizontal"), 0.0f) << "the other source's writes are lost to readers";

    // The other half of the ownership: the stick's own writes do reach the readers, 50 of 100
    // pixels giving 0.5.
    events->Press(kKnob, 1);
    events->Move(kKnob + Vector2(50, 0), 1);
    EXPECT_EQ(VIM::GetAxis("Horizontal"), 0.5f);
}

TEST_F(JoystickTest, DisablingRemovesBothAxes) {
    Build();
    // Checked first, as the absence below would prove nothing if the axes had never been
    // registered.
    ASSERT_TRUE(VIM::AxisExists("Horizontal"));
    ASSERT_TRUE(VIM::AxisExists("Vertical"));
    knob->SetActive(false);
    EXPECT_FALSE(VIM::AxisExists("Horizontal"));
    EXPECT_FALSE(VIM::AxisExists("Vertical"));
}

// The driver looks at the input once a frame, so each change of a key or of the stick is followed
// by a frame before anything is read.
TEST_F(JoystickTest, KeysAndTheControllerStickDriveTheKnobThroughPointerEvents) {
    struct Case {
        const char* name;
        Key key;           // Key::None: the controller stick instead
        Vector2 stick;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {"right arrow", Key::RightArrow, {}, 1, 0},
        {"A", Key::A, {}, -1, 0},
        {"W", Key::W, {}, 0, 1},
        {"down arrow", Key::DownArrow, {}, 0, -1},
        // 0.5 past the 0.15 dead zone reads (0.5 - 0.15) / 0.85 = 0.41
        {"controller half left", Key::None, {-0.5f, 0}, -0.41f, 0},
    };
    Build(Joystick::AxisOption::Both, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.key != Key::None) Input::SimulateKeyDown(c.key);
        else Input::SetControllerStick(c.stick);
        runtime.RunFrames(1);
        // The exact comparison works because the driver's drag is also cut to whole pixels: half
        // left gives about 41.2 pixels, which become 41 and read -0.41.
        EXPECT_EQ(VIM::GetAxis("Horizontal"), c.horizontal);
        EXPECT_EQ(VIM::GetAxis("Vertical"), c.vertical);
        // 900 is the pointer id of the driver's finger, distinct from the 1 used for real presses
        // in these tests.
        ASSERT_NE(events->PointerData(900), nullptr) << "a virtual finger holds the knob";

        if (c.key != Key::None) Input::SimulateKeyUp(c.key);
        else Input::SetControllerStick({0, 0});
        runtime.RunFrames(1);
        EXPECT_EQ(VIM::GetAxis("Horizontal"), 0.0f);
        EXPECT_EQ(VIM::GetAxis("Vertical"), 0.0f);
        EXPECT_EQ(events->PointerData(900), nullptr) << "the finger is lifted";
        EXPECT_NEAR(KnobOnScreen().x, kKnob.x, 1e-3f);
        EXPECT_NEAR(KnobOnScreen().y, kKnob.y, 1e-3f);
    }
}

// The key is still down when the group goes off, so the finger must be lifted by the switching off
// itself; no frame runs before the check.
TEST_F(JoystickTest, AKeyDriverLetsGoWhenTheStickGroupIsSwitchedOff) {
    Build(Joystick::AxisOption::Both, true);
    Input::SimulateKeyDown(Key::D);
    runtime.RunFrames(1);
    ASSERT_EQ(VIM::GetAxis("Horizontal"), 1.0f);
    knob->SetActive(false);
    EXPECT_EQ(events->PointerData(900), nullptr);
    // Let go while the group is off, so on its return no key is held and the axis has to start at
    // 0 instead of the old 1.
    Input::SimulateKeyUp(Key::D);
    runtime.RunFrames(1);
    knob->SetActive(true);
    EXPECT_EQ(VIM::GetAxis("Horizontal"), 0.0f);
}

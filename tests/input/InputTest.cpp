// Frame-by-frame input state: key edges, touch phases, the mouse as finger 0,
// and changes that arrive twice between two frames.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"

namespace {

// Gives each test its own Runtime with the InputSystem already in it. Input is reached through
// static calls, so a test queues events with the Simulate and Set calls, runs Frame() to apply
// them, and only then reads the new state.
class InputFrames : public ::testing::Test {
protected:
    void SetUp() override { rt.GetOrAddSystem<InputSystem>(); }
    void Frame() { rt.RunFrames(1); }

    Runtime rt;
};

// The three answers for one key in one frame, kept so that a whole run of frames can be compared
// afterwards.
struct KeyFrame {
    bool get, down, up;
};

TEST_F(InputFrames, KeyEdgesLastExactlyOneFrame) {
    std::vector<KeyFrame> seen;
    auto record = [&] { seen.push_back({Input::GetKey(Key::Escape), Input::GetKeyDown(Key::Escape), Input::GetKeyUp(Key::Escape)}); };

    Input::SimulateKeyDown(Key::Escape);
    EXPECT_FALSE(Input::GetKey(Key::Escape)) << "a simulated key waits for the next frame";
    Frame(); record();
    Frame(); record();
    // Queued after the second sample, so the third frame is the release frame: GetKey is already
    // false there while GetKeyUp is true.
    Input::SimulateKeyUp(Key::Escape);
    Frame(); record();
    Frame(); record();

    const std::vector<KeyFrame> expected = {
        {true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}};
    // Must stop the test on a mismatch, because the loop below indexes seen by the size of
    // expected.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].get, expected[i].get) << "frame " << i;
        EXPECT_EQ(seen[i].down, expected[i].down) << "frame " << i;
        EXPECT_EQ(seen[i].up, expected[i].up) << "frame " << i;
    }
    EXPECT_FALSE(Input::GetKeyDown(Key::Space)) << "other keys are untouched";
}

TEST_F(InputFrames, PressAndReleaseBetweenTwoFramesAreSeenInTwoFrames) {
    Input::SimulateKeyDown(Key::Space);
    // Both edges wait for the same frame, yet the release is held back to the next one. A tap
    // shorter than a frame therefore still shows a down edge, then an up edge, then nothing.
    Input::SimulateKeyUp(Key::Space);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
}

TEST_F(InputFrames, TouchPhasesAcrossFrames) {
    struct Step {
        const char* name;
        std::function<void()> act;  // simulated before the frame
        TouchPhase phase;    // the touch's phase in that frame
        Vector2 position;
        Vector2 delta;
    };
    // The steps run in order on one finger and build on each other: each delta is measured from
    // the previous step's position. The move gives 130 - 100 = 30 and 180 - 200 = -20, and the end
    // gives 140 - 130 = 10, so reordering steps changes the expected values.
    const std::vector<Step> steps = {
        {"begin", [] { Input::SimulateTouchBegin(3, {100, 200}); }, TouchPhase::Began, {100, 200}, {0, 0}},
        {"hold", [] {}, TouchPhase::Stationary, {100, 200}, {0, 0}},
        {"move", [] { Input::SimulateTouchMove(3, {130, 180}); }, TouchPhase::Moved, {130, 180}, {30, -20}},
        {"move to the same place", [] { Input::SimulateTouchMove(3, {130, 180}); }, TouchPhase::Stationary,
         {130, 180}, {0, 0}},
        {"end", [] { Input::SimulateTouchEnd(3, {140, 180}); }, TouchPhase::Ended, {140, 180}, {10, 0}},
    };
    for (const Step& s : steps) {
        const std::string a = s.name;
        s.act();
        Frame();
        ASSERT_EQ(Input::touchCount(), 1) << a;
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 3);
        EXPECT_EQ(t.phase, s.phase) << a;
        EXPECT_EQ(t.position, s.position) << a;
        EXPECT_EQ(t.deltaPosition, s.delta) << a;
        // The raw position stays where the touch began, through the moves and the release.
        EXPECT_EQ(t.rawPosition, Vector2(100, 200));
    }
    Frame();
    EXPECT_EQ(Input::touchCount(), 0) << "an ended touch is gone the frame after";
}

TEST_F(InputFrames, TapBetweenTwoFramesBeginsThenEnds) {
    Input::SimulateTouchBegin(1, {10, 10});
    // This move is folded into the frame that begins the touch, so it reads x = 12 and not 10. The
    // release, with its x = 15, waits for the second frame.
    Input::SimulateTouchMove(1, {12, 10});
    Input::SimulateTouchEnd(1, {15, 10});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(12, 10)) << "moves before the release still count";
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(15, 10));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputFrames, TwoFingersKeepTheirIdsAndOrder) {
    Input::SimulateTouchBegin(1, {10, 10});
    Frame();
    // Finger 2 is queued ahead of finger 1's move, but finger 1 keeps index 0 because it was
    // already down.
    Input::SimulateTouchBegin(2, {500, 300});
    Input::SimulateTouchMove(1, {20, 10});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // A cancelled touch stays listed for one frame, as an ended one does. After that finger 2
    // moves from index 1 to index 0, so a finger must be followed by its fingerId, not by its
    // index.
    Input::SimulateTouchCancel(1);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(InputFrames, MouseButtonFollowsTheMouseFingerWithEdges) {
    Input::SimulateMouseMove({40, 50});
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector2(40, 50));
    EXPECT_EQ(Input::touchCount(), 0) << "hovering is not a touch";
    Input::SimulateTouchBegin(0, {60, 70});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(60, 70));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::SimulateTouchEnd(0, {61, 70});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputFrames, AFingerActsAsTheMouseButtonOnPhones) {
    // Finger 1, not the mouse's finger 0, also drives button 0 and the mouse position.
    Input::SimulateTouchBegin(1, {300, 400});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(300, 400));
}

TEST_F(InputFrames, AccelerationAndStickApplyAtTheNextFrame) {
    EXPECT_EQ(Input::acceleration(), Vector3(-1, 0, 0)) << "held upright in landscape until a device reports";
    Input::SetAcceleration({0.5f, -0.2f, -0.8f});
    Input::SetControllerStick({0.1f, 0.0f});
    // The new reading is queued but not yet visible, so the default still holds until Frame().
    EXPECT_EQ(Input::acceleration(), Vector3(-1, 0, 0));
    Frame();
    EXPECT_EQ(Input::acceleration(), Vector3(0.5f, -0.2f, -0.8f));
    EXPECT_EQ(Input::GetAxisRaw("ControllerX"), 0.0f) << "inside the dead zone";
    // A full deflection comes through as -1, and the stick feeds the general Vertical axis as well
    // as its own.
    Input::SetControllerStick({0.0f, -1.0f});
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("ControllerY"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -1.0f);
}

TEST_F(InputFrames, KeysDriveTheDirectionAxes) {
    struct Case {
        std::vector<Key> held;
        float horizontal, vertical;
    };
    // Opposite keys cancel, so A with D gives -1 + 1 = 0. Two directions at once each keep their
    // full value, as W with RightArrow gives 1 and 1.
    const std::vector<Case> cases = {
        {{}, 0, 0},
        {{Key::LeftArrow}, -1, 0},
        {{Key::D}, 1, 0},
        {{Key::W, Key::RightArrow}, 1, 1},
        {{Key::A, Key::D}, 0, 0},
        {{Key::S}, 0, -1},
    };
    for (const Case& c : cases) {
        for (Key k : c.held) Input::SimulateKeyDown(k);
        Frame();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical);
        // Releases the keys and runs a frame so the next case starts with none held. Otherwise
        // LeftArrow would still cancel D in the third case and give 0 instead of 1.
        for (Key k : c.held) Input::SimulateKeyUp(k);
        Frame();
    }
}

TEST_F(InputFrames, OutOfRangeTouchIsADefaultTouch) {
    // No touch exists here. The id -1 tells the default touch apart from finger 0, which is a real
    // one.
    Touch t = Input::GetTouch(5);
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_EQ(Input::GetAxisRaw("NoSuchAxis"), 0.0f);
}

TEST(InputLifetime, EventsQueuedBeforeTheSystemReachItsFirstFrame) {
    // Drops what earlier tests left in the static input state, since this test does not use the
    // fixture.
    Input::Reset();
    Input::SimulateKeyDown(Key::Space);  // a device found at start-up
    {
        Runtime rt;
        rt.GetOrAddSystem<InputSystem>();
        rt.RunFrames(1);
        EXPECT_TRUE(Input::GetKeyDown(Key::Space));
        // Queued with no frame left to apply it, so it is still pending when the runtime is
        // destroyed at the end of this block.
        Input::SimulateTouchBegin(1, {1, 1});
    }
    // Read while no runtime exists: the held Space must already be gone when the old one is
    // destroyed.
    EXPECT_FALSE(Input::GetKey(Key::Space)) << "the next runtime starts clean";
    Runtime next;
    next.GetOrAddSystem<InputSystem>();
    next.RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 0) << "nothing queued in an old runtime leaks into a new one";
}

TEST(KeyNames, RoundTripAndAliases) {
    // Starts at 1, so the value 0 is not checked. Keys added before Count are covered without
    // changing the test.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        Key k = static_cast<Key>(i);
        ASSERT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
    }
    // Aliases work one way: several names may lead to a key, but KeyName returns just one of them.
    EXPECT_EQ(KeyFromName("Up"), Key::UpArrow);
    EXPECT_EQ(KeyFromName("Enter"), Key::Return);
    EXPECT_FALSE(KeyFromName("Hyperspace").has_value());
}

TEST(ScreenSize, RejectsSizesBelowOnePixel) {
    Screen::SetSize(800, 600);
    // The rejected call leaves the earlier 800 by 600 in place.
    Screen::SetSize(0, 600);
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 600);
    // Returns to the default width of 1280, which also keeps this size from carrying over into
    // later tests.
    Screen::Reset();
    EXPECT_EQ(Screen::width(), 1280);
}

}  // namespace

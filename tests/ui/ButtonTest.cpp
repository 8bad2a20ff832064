// A click runs the scene's bindings in order, with their arguments, then the
// listeners added by code.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// The common record of what ran and in what order. It is global, so operations, listeners and the
// observer can all append to it, and it has to be cleared between tests.
std::vector<std::string> calls;

// Has one operation for each kind of argument a binding can carry: none, integer, float, bool,
// string and a reference to a component. Each records its own name and what it received.
class UiTestTarget : public Behaviour {
public:
    void Reset() { calls.push_back("Reset"); }
    void Add(int32_t n) { calls.push_back("Add " + std::to_string(n)); }
    // std::to_string prints six decimals, so 0.5 becomes "0.500000" and the first four characters
    // leave "0.50".
    void Scale(float f) { calls.push_back("Scale " + std::to_string(f).substr(0, 4)); }
    void Toggle(bool b) { calls.push_back(std::string("Toggle ") + (b ? "true" : "false")); }
    void Say(std::string s) { calls.push_back("Say " + s); }
    // Accepts null, which is recorded as "none".
    void Label(Text* t) { calls.push_back("Label " + (t ? t->text : std::string("none"))); }
};

}  // namespace

// Registers the operations during static initialisation, before a test runs, so bindings can find
// them by name. It stands outside the unnamed namespace because C++ does not let a template of the
// enclosing namespace be specialised inside a nested one.
template <>
const bool ComponentTable<UiTestTarget>::registered = ComponentRegistration<UiTestTarget>("UiTestTarget")
                            .Op("Reset", &UiTestTarget::Reset)
                            .Op("Add", &UiTestTarget::Add)
                            .Op("Scale", &UiTestTarget::Scale)
                            .Op("Toggle", &UiTestTarget::Toggle)
                            .Op("Say", &UiTestTarget::Say)
                            .Op("Label", &UiTestTarget::Label)
                            .Commit();

namespace {

// Bindings name their component and operation as strings, so a misspelt op still compiles and
// shows up only when the button runs. Leave arg out for an operation that takes nothing.
ButtonBinding Bind(GameObject* target, const std::string& op, OpArgument arg = {}) {
    ButtonBinding b;
    b.target = target;
    b.component = "UiTestTarget";
    b.op = op;
    b.arg = std::move(arg);
    return b;
}

// Builds one button with a label over it, and a separate object that receives the bindings. The
// handler is not part of the button, so a binding has to reach across to another object.
class ButtonClicks : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        calls.clear();
        Build([&] {
            GameObject* canvas = MakeCanvas("Canvas");
            handler = GameObject::Create("Handler");
            handler->AddComponent<UiTestTarget>();
            GameObject* go = MakeImage("Play", canvas, {0, 0}, {300, 100});
            button = go->AddComponent<Button>();
            // The label covers the whole button, so a click at the centre meets the label's area
            // as well as the image below it.
            GameObject* label = MakeRect("Label", go, {0, 0}, {300, 100});
            text = label->AddComponent<Text>();
            text->text = "PLAY";
        });
    }

    void TearDown() override {
        // The observer is static and would otherwise go on hearing clicks in later tests. An empty
        // function removes it.
        Button::SetClickObserver({});
        // Simulated touches live in static state too, so a touch left open must not carry over
        // into the next test.
        Input::Reset();
        UiFixture::TearDown();
    }

    // Every click the observer hears lands in `calls`, in line with the bindings.
    void ObserveClicks() {
        Button::SetClickObserver([](Button& b) { calls.push_back("observed " + b.gameObject->name); });
    }

    GameObject* handler = nullptr;
    Button* button = nullptr;
    Text* text = nullptr;
};

// The expected list fixes two things at once: arguments arrive with their type and value intact,
// and the code listeners come after the last binding.
TEST_F(ButtonClicks, BindingsRunInOrderWithTheirArgumentsThenListeners) {
    // int32_t{3} and std::string("hello") spell out their types so that the argument holds the
    // kind its operation takes. The last binding passes a GameObject while Label takes a Text*,
    // and the result "Label PLAY" shows that the Text on that object is handed over.
    button->onClick = {
        Bind(handler, "Reset"),
        Bind(handler, "Add", {int32_t{3}}),
        Bind(handler, "Scale", {0.5f}),
        Bind(handler, "Toggle", {true}),
        Bind(handler, "Say", {std::string("hello")}),
        Bind(handler, "Label", {Ref<GameObject>(text->gameObject)}),
    };
    button->listeners.push_back([] { calls.push_back("listener 1"); });
    button->listeners.push_back([] { calls.push_back("listener 2"); });
    ASSERT_TRUE(events->Click(button->gameObject));
    const std::vector<std::string> expected = {"Reset",       "Add 3",      "Scale 0.50", "Toggle true",
                                               "Say hello",   "Label PLAY", "listener 1", "listener 2"};
    EXPECT_EQ(calls, expected);
}

TEST_F(ButtonClicks, ABindingWhoseTargetIsGoneIsLoggedAndTheRestStillRun) {
    GameObject* doomed = GameObject::Create("Doomed");
    doomed->AddComponent<UiTestTarget>();
    button->onClick = {Bind(doomed, "Add", {int32_t{1}}), Bind(handler, "Add", {int32_t{2}})};
    Destroy(doomed);
    // Lets the destruction take effect, so the first binding's target is really gone when the
    // button is pressed.
    rt.RunFrames(1);
    LogCapture log;
    const std::vector<std::string>& errors = log.errors;
    // The press still counts as done although one of its bindings could not run.
    EXPECT_TRUE(button->Press());
    log.Stop();
    EXPECT_EQ(calls, (std::vector<std::string>{"Add 2"}));
    // One error for the one dead binding; the binding that ran adds none.
    EXPECT_EQ(errors.size(), 1u);
}

// Both ways in, a click through the event system and a direct Press, must refuse and say so with
// false. The tint is compared after a frame has run, in both directions.
TEST_F(ButtonClicks, ANonInteractableButtonIgnoresClicksAndLooksDisabled) {
    button->listeners.push_back([] { calls.push_back("clicked"); });
    button->interactable = false;
    rt.RunFrames(1);
    EXPECT_FALSE(events->Click(button->gameObject));
    EXPECT_FALSE(button->Press());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(button->graphic()->tint, button->colors.disabledColor);
    button->interactable = true;
    rt.RunFrames(1);
    EXPECT_EQ(button->graphic()->tint, button->colors.normalColor);
}

// The tint changes within Press and Release themselves: no frame runs between the calls and the
// checks.
TEST_F(ButtonClicks, PressingTintsUntilRelease) {
    Vector2 c = Centre(button->gameObject);
    events->Press(c, 0);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(button->graphic()->tint, button->colors.pressedColor);
    events->Release(c, 0);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(button->graphic()->tint, button->colors.normalColor);
}

// The first listener deactivates the object whose list is being run. Stopping there would make the
// outcome depend on the order in which listeners were added.
TEST_F(ButtonClicks, ListenersMayCloseTheButtonsPanel) {
    button->listeners.push_back([this] { button->gameObject->SetActive(false); });
    button->listeners.push_back([] { calls.push_back("second"); });
    EXPECT_TRUE(events->Click(button->gameObject));
    EXPECT_EQ(calls, (std::vector<std::string>{"second"})) << "the list runs to its end";
}

// A click runs the lists as they were when it began; what it changes in
// them is what the next click runs, and a click inside a click runs the
// lists as they are at that moment.
TEST_F(ButtonClicks, EachClickRunsTheListsAsTheyWereWhenItBegan) {
    button->onClick = {Bind(handler, "Add", {int32_t{1}})};
    // Lets the nested click happen once; without it the listener would click for ever.
    bool again = true;
    button->listeners.push_back([&] {
        calls.push_back("listener");
        // This replaces the list while a click is under way. The outer click goes on with its own
        // copies, so its "Add 1" is not followed by "Add 2".
        button->onClick = {Bind(handler, "Add", {int32_t{2}}), Bind(handler, "Reset")};
        button->listeners.push_back([] { calls.push_back("added"); });
        if (again) {
            again = false;
            // The nested click sees the new bindings and one added listener, so it runs Add 2,
            // Reset, listener, second, added. The outer click then resumes with "second" alone.
            button->InvokeOnClick();
        }
    });
    button->listeners.push_back([] { calls.push_back("second"); });
    button->InvokeOnClick();
    EXPECT_EQ(calls, (std::vector<std::string>{"Add 1", "listener", "Add 2", "Reset", "listener", "second", "added",
                                               "second"}));
    calls.clear();
    button->InvokeOnClick();
    // Two "added" entries, one from each run of the listener so far. The listener adds a third
    // during this click, which would be heard only in the next.
    EXPECT_EQ(calls, (std::vector<std::string>{"Add 2", "Reset", "listener", "second", "added", "added"}));
}

// The same three entries are expected whichever way the click arrives, with the observer first and
// heard once.
TEST_F(ButtonClicks, TheClickObserverHearsEveryWayOfClickingOnceBeforeTheBindings) {
    struct Case {
        const char* name;
        std::function<void()> click;
    };
    const Vector2 c = Centre(button->gameObject);
    const Case cases[] = {
        {"EventSystem::Click", [&] { EXPECT_TRUE(events->Click(button->gameObject)); }},
        {"pointer press and release",
         [&] {
             events->Press(c, 3);
             events->Release(c, 3);
         }},
        {"the mouse, through Input",
         [&] {
             // Simulated input is picked up when a frame runs, so the begin and the end each need
             // a frame of their own. With both before one frame, the press might never be seen.
             Input::SimulateTouchBegin(0, c);
             rt.RunFrames(1);
             Input::SimulateTouchEnd(0, c);
             rt.RunFrames(1);
         }},
    };
    button->onClick = {Bind(handler, "Add", {int32_t{1}})};
    button->listeners.push_back([] { calls.push_back("listener"); });
    // Set before the loop, and it stays in place for all the cases until TearDown removes it.
    ObserveClicks();
    for (const Case& way : cases) {
        SCOPED_TRACE(way.name);
        calls.clear();
        way.click();
        EXPECT_EQ(calls, (std::vector<std::string>{"observed Play", "Add 1", "listener"}));
    }
}

TEST_F(ButtonClicks, WhatIsNoClickIsNotHeard) {
    button->listeners.push_back([] { calls.push_back("listener"); });
    ObserveClicks();
    // Runs the listeners but skips the observer, which is what separates it from Click and Press.
    button->InvokeOnClick();  // code running the button's work is not a click
    EXPECT_EQ(calls, (std::vector<std::string>{"listener"}));
    calls.clear();

    const Vector2 c = Centre(button->gameObject);
    events->Press(c, 3);
    // The button is 300 wide, so a point 1000 to the right of its centre lies well outside, and
    // the release is no click.
    events->Release(c + Vector2(1000, 0), 3);  // released elsewhere
    EXPECT_TRUE(calls.empty());

    button->interactable = false;
    rt.RunFrames(1);
    EXPECT_FALSE(events->Click(button->gameObject));
    EXPECT_FALSE(button->Press());
    EXPECT_TRUE(calls.empty());

    button->interactable = true;
    // Removing the observer must leave the button itself working: the click below still reaches
    // the listener.
    Button::SetClickObserver({});
    EXPECT_TRUE(events->Click(button->gameObject));
    EXPECT_EQ(calls, (std::vector<std::string>{"listener"})) << "an emptied observer hears nothing";
}

// Guards the names under which widget fields are registered. Renaming a registered field breaks a
// lookup by name without breaking the build, and this test is where it shows.
TEST(WidgetRegistration, FieldsAreReachableByName) {
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    const Case cases[] = {
        {"RectTransform", {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}},
        {"Canvas", {"referenceResolution", "matchWidthOrHeight", "sortingOrder"}},
        {"Text", {"text", "color", "alignment", "fontSize", "bestFit", "raycastTarget"}},
        {"Image", {"sprite", "color", "fillAmount", "fillMethod", "type", "raycastTarget"}},
        {"Button", {"interactable", "onClick", "targetGraphic"}},
        {"Slider", {"minValue", "maxValue", "value", "wholeNumbers", "fillRect", "handleRect", "interactable"}},
        {"Scrollbar", {"value", "size", "handleRect"}},
        {"ScrollRect", {"content", "viewport", "horizontal", "vertical", "movementType"}},
        {"CanvasGroup", {"alpha", "interactable", "blocksRaycasts"}},
    };
    for (const Case& c : cases) {
        const ComponentType* t = TypeRegistry::Find(c.type);
        // A missing type ends the test, since the next line would dereference null. A missing
        // field is only noted, so one run lists them all.
        ASSERT_NE(t, nullptr) << c.type;
        for (const char* f : c.fields) EXPECT_NE(t->FindField(f), nullptr) << c.type << "." << f;
    }
}

}  // namespace

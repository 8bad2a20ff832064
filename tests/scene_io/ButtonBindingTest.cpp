/*
 * Follows button click bindings from the JSON in a scene file to the call on the target component.
 * A scene is built around a list of binding texts and loaded through the fixture, and the
 * resulting entries are then clicked, invoked directly or written back to JSON. Faults visible in
 * the text must fail the load with a message naming the object, component and field, while a
 * target that disappears later is only noticed at Invoke.
 */
#include "tests/scene_io/SceneIoTest.h"

#include <gmock/gmock.h>

#include "engine/ui/Button.h"

using ::testing::StartsWith;

namespace {
// Splices the text unparsed between the brackets of onClick, so a caller passes bare JSON objects
// and puts the commas between them itself. Logic comes after Canvas in the file, so a binding here
// names an object that is listed later. Its id ctr lets a target be written as #ctr as well as by
// the path Logic.
std::string SceneWithBindings(const std::string& bindings) {
    return R"({"objects": [
      {"name": "Canvas", "children": [
        {"name": "Pause", "components": [{"type": "SioPanel", "onClick": [)" +
           bindings + R"(]}]}]},
      {"name": "Logic", "id": "ctr", "components": [{"type": "SioCounter"}]}
    ]})";
}
}  // namespace

TEST_F(SceneIoTest, BindingsCallOperationsWithTheirArguments) {
    ASSERT_TRUE(LoadScene(SceneWithBindings(R"(
      {"target": "#ctr", "component": "SioCounter", "op": "Bump"},
      {"target": "Logic", "component": "SioCounter", "op": "Add", "arg": 3},
      {"target": "Logic", "component": "SioCounter", "op": "Add", "arg": 2.0},
      {"target": "Logic", "component": "SioCounter", "op": "Scale", "arg": 4},
      {"target": "Logic", "component": "SioCounter", "op": "Scale", "arg": 0.25},
      {"target": "Logic", "component": "SioCounter", "op": "Toggle", "arg": true},
      {"target": "Logic", "component": "SioCounter", "op": "Say", "arg": "hello"},
      {"target": "Logic", "component": "SioCounter", "op": "Pick", "arg": {"ref": "Canvas/Pause"}})")))
        << ::testing::PrintToString(log.errors);
    auto* counter = Get<SioCounter>("Logic");
    Get<SioPanel>("Canvas/Pause")->Click();
    EXPECT_EQ(counter->bumps, 1);
    // 3 from the first Add and 2 from the second: 2.0 is accepted as an integer because it has no
    // fractional part, whereas 1.5 is refused at load.
    EXPECT_EQ(counter->total, 5);
    // Scaling by 4 and then by 0.25 gives 4 * 0.25 = 1, so the second call builds on the first; a
    // plain assignment would leave 0.25.
    EXPECT_FLOAT_EQ(counter->scale, 1.0f);
    EXPECT_TRUE(counter->on);
    EXPECT_EQ(counter->said, "hello");
    EXPECT_EQ(counter->picked.get(), Object("Canvas/Pause"));
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(SceneIoTest, BindingWhoseTargetIsGoneLogsInsteadOfCalling) {
    ASSERT_TRUE(LoadScene(SceneWithBindings(R"({"target": "Logic", "component": "SioCounter", "op": "Bump"})")));
    Destroy(Object("Logic"));
    // A frame runs between Destroy and the call, so the check doesn't depend on the destruction
    // being immediate.
    rt.RunFrames(1);
    const ButtonBinding& b = Get<SioPanel>("Canvas/Pause")->onClick.at(0);
    EXPECT_FALSE(b.Invoke());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], "button binding SioCounter.Bump: the target object is gone");
}

TEST_F(SceneIoTest, BindingsAreCheckedWhenTheFileLoads) {
    struct Case {
        const char* binding;
        const char* expected;
    };
    // Each binding has a single fault, since the loop expects one message per load. The expected
    // text is only the start of what follows the location prefix, so a message may go on after it.
    const Case cases[] = {
        {R"({"target": "Logic", "component": "SioCounter", "op": "Pauze"})",
         "unknown operation 'Pauze' of 'SioCounter' (operations: Bump, Add, Scale, Toggle, Say, Pick)"},
        {R"({"target": "Logic", "component": "SioCountr", "op": "Bump"})", "unknown component type 'SioCountr'"},
        {R"({"target": "Logic", "component": "SioCounter", "op": "Bump", "arg": 1})",
         "operation 'Bump' takes no argument"},
        {R"({"target": "Logic", "component": "SioCounter", "op": "Add"})", "operation 'Add' takes an integer"},
        {R"({"target": "Logic", "component": "SioCounter", "op": "Add", "arg": 1.5})", "operation 'Add' takes an integer"},
        {R"({"target": "Logic", "component": "SioCounter", "op": "Toggle", "arg": "yes"})",
         "operation 'Toggle' takes true or false"},
        {R"({"target": "Logic", "component": "SioCounter", "op": "Pick", "arg": "Canvas"})",
         "operation 'Pick' takes an object {\"ref\": path}"},
        {R"({"target": "Logic", "component": "SioCounter", "op": "Pick", "arg": {"ref": "Nope"}})", "no object 'Nope'"},
        {R"({"target": "Canvas", "component": "SioCounter", "op": "Bump"})",
         "object 'Canvas' has no component 'SioCounter'"},
        {R"({"target": "Ghost", "component": "SioCounter", "op": "Bump"})", "no object 'Ghost'"},
        {R"({"component": "SioCounter", "op": "Bump"})", "binding without a 'target'"},
        {R"({"target": "Logic", "component": "SioCounter", "op": "Bump", "when": "now"})", "unknown key 'when'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binding);
        // Errors pile up in the log across loads; without this the second case would already count
        // two messages.
        log.errors.clear();
        EXPECT_FALSE(LoadScene(SceneWithBindings(c.binding)));
        // Counts only messages that contain content/, so an error logged elsewhere about the
        // failed load doesn't upset the count.
        const auto messages = log.ContentErrors();
        ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(log.errors);
        EXPECT_THAT(messages[0], StartsWith(std::string("content/scenes/test.json: object 'Canvas/Pause', component "
                                                        "'SioPanel', field 'onClick': ") +
                                            c.expected));
    }
}

TEST_F(SceneIoTest, BindingsWriteBackAsTheyAreWritten) {
    ASSERT_TRUE(LoadScene(SceneWithBindings(R"(
      {"target": "Logic", "component": "SioCounter", "op": "Add", "arg": 3},
      {"target": "Logic", "component": "SioCounter", "op": "Pick", "arg": {"ref": "Canvas/Pause"}})")));
    const FieldInfo* field = TypeRegistry::Find("SioPanel")->FindField("onClick");
    ASSERT_NE(field, nullptr);
    // Both sides are compared as parsed JSON, so layout doesn't matter. The reference has to come
    // back as the path it was read from.
    EXPECT_EQ(field->write(Get<SioPanel>("Canvas/Pause")), Json::parse(R"([
      {"target": "Logic", "component": "SioCounter", "op": "Add", "arg": 3},
      {"target": "Logic", "component": "SioCounter", "op": "Pick", "arg": {"ref": "Canvas/Pause"}}])"));
}

// The UI's Button keeps its click list as ButtonBinding entries; a scene
// file fills them through the same checks.
TEST_F(SceneIoTest, UiButtonTakesBindingsFromTheFile) {
    ASSERT_NE(TypeRegistry::Find("Button"), nullptr);
    ASSERT_TRUE(LoadScene(R"({"objects": [
      {"name": "Pause", "components": [{"type": "Button", "onClick": [
        {"target": "Logic", "component": "SioCounter", "op": "Add", "arg": 2}]}]},
      {"name": "Logic", "components": [{"type": "SioCounter"}]}]})"))
        << ::testing::PrintToString(log.errors);
    auto* button = Object("Pause")->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->onClick.size(), 1u);
    EXPECT_TRUE(button->onClick[0].Invoke());
    EXPECT_EQ(Get<SioCounter>("Logic")->total, 2);

    EXPECT_FALSE(LoadScene(R"({"objects": [
      {"name": "Pause", "components": [{"type": "Button", "onClick": [
        {"target": "Logic", "component": "SioCounter", "op": "Pauze"}]}]},
      {"name": "Logic", "components": [{"type": "SioCounter"}]}]})"));
    // at(0) takes the first content error of the whole test, so this relies on the earlier,
    // successful load having logged none.
    EXPECT_THAT(log.ContentErrors().at(0),
                StartsWith("content/scenes/test.json: object 'Pause', component 'Button', field 'onClick': unknown "
                           "operation 'Pauze' of 'SioCounter'"));
}

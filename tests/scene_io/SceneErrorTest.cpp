/*
 * Feeds the loader broken scene and prefab files and checks both the message and the state left
 * behind. Small helpers wrap a faulty piece of JSON into a scene, and a table of such scenes goes
 * through one loop that expects a failed load, a single message with the right location, no
 * lifecycle hooks and an empty scene. The tests after it cover how an error reaches the caller, a
 * file that can't be opened and a load attempted outside the runtime.
 */
#include "tests/scene_io/SceneIoTest.h"

#include <gmock/gmock.h>

#include <map>

using ::testing::StartsWith;

namespace {
// A valid, active object first, so that a failure shows nothing was activated.
std::string SceneWith(const std::string& pauseObject) {
    // pauseObject must be one complete JSON object. It becomes the only child of Canvas, which is
    // why the expected paths begin with Canvas/Pause.
    return R"({"objects": [{"name": "Early", "components": [{"type": "SioProbe"}]},
                          {"name": "Canvas", "children": [)" +
           pauseObject + "]}]}";
}
// Gives Pause a single component, for faults in a component's type or fields.
std::string PauseWith(const std::string& component) {
    return SceneWith(R"({"name": "Pause", "components": [)" + component + "]}");
}
// Puts the object one level deeper, as the only child of Pause, so a prefab instance named Ring is
// reported as Canvas/Pause/Ring.
std::string PauseHolding(const std::string& child) {
    return SceneWith(R"({"name": "Pause", "children": [)" + child + "]}");
}

// One row of the table. what labels the row in a failure report, scene is the whole scene text,
// and files maps paths relative to the content folder to the text written there before the load.
struct ErrorCase {
    const char* what;
    std::string scene;
    std::map<std::string, std::string> files;
    std::string expected;  // the start of the one message
};

// The root has a SioProbe and Gate has none, so the same prefab serves overrides that reach a
// component and the one whose object lacks it.
const std::string kArch = R"({"name": "Arch", "components": [{"type": "SioProbe"}], "children": [{"name": "Gate"}]})";

// A row has one fault, since the loop insists on one message. A prefab that can't be opened or
// parsed is reported at the instance that names it. A fault in a prefab's contents is reported
// under the prefab's own path, followed by the scene in brackets. A faulty override is reported
// under the scene, with the instance's root as the object, because the scene is where it is
// written.
std::vector<ErrorCase> Cases() {
    // Shared start for faults on Pause itself; rows whose fault lies on another object or in
    // another file spell out the whole prefix.
    const std::string at = "content/scenes/test.json: object 'Canvas/Pause', ";
    return {
        {"unknown component type", PauseWith(R"({"type": "SioNope"})"), {},
         at + "component 'SioNope', field 'type': unknown component type 'SioNope'"},
        {"Transform as a component", PauseWith(R"({"type": "Transform"})"), {},
         at + "component 'Transform', field 'type': the Transform is written as the object's \"transform\""},
        {"unknown field", PauseWith(R"({"type": "SioProbe", "sped": 2})"), {},
         at + "component 'SioProbe', field 'sped': unknown field of SioProbe (fields: count, speed, flag"},
        {"wrong value type", PauseWith(R"({"type": "SioProbe", "speed": "fast"})"), {},
         at + "component 'SioProbe', field 'speed': expected a number"},
        {"wrong element type", PauseWith(R"({"type": "SioProbe", "items": ["Early", 3.5]})"), {},
         at + "component 'SioProbe', field 'items': expected a reference"},
        {"wrong struct field", PauseWith(R"({"type": "SioProbe", "links": [{"weight": 1, "toward": "Early"}]})"), {},
         at + "component 'SioProbe', field 'links': unknown field 'toward' of SioLink"},
        {"dangling path", PauseWith(R"({"type": "SioProbe", "target": "Canvas/Missing"})"), {},
         at + "component 'SioProbe', field 'target': no object 'Canvas/Missing'"},
        {"dangling id", PauseWith(R"({"type": "SioProbe", "peer": "#ghost"})"), {},
         at + "component 'SioProbe', field 'peer': no object with id 'ghost' in content/scenes/test.json"},
        {"referenced object lacks the component", PauseWith(R"({"type": "SioProbe", "peer": "Canvas"})"), {},
         at + "component 'SioProbe', field 'peer': object 'Canvas' has no component of the referenced type"},
        {"prefab-relative path in a scene", PauseWith(R"({"type": "SioProbe", "target": "."})"), {},
         at + "component 'SioProbe', field 'target': '.' is relative to a prefab root"},
        {"unknown object key", SceneWith(R"({"name": "Pause", "compnents": []})"), {},
         at + "field 'compnents': unknown key (allowed: name, tag, layer"},
        {"layer out of range", SceneWith(R"({"name": "Pause", "layer": 40})"), {}, at + "field 'layer': a layer is 0 to 31"},
        {"duplicate id", SceneWith(R"({"name": "Pause", "id": "x", "children": [{"name": "Sub", "id": "x"}]})"), {},
         "content/scenes/test.json: object 'Canvas/Pause/Sub', field 'id': id 'x' is used twice in this file"},
        {"unnamed object", SceneWith(R"({"name": "Pause", "children": [{"tag": "Player"}]})"), {},
         "content/scenes/test.json: object 'Canvas/Pause/[0]', field 'name': missing"},
        {"malformed JSON", "{\"objects\": [\n  {\"name\": \"A\"}\n  {\"name\": \"B\"}\n]}", {},
         "content/scenes/test.json: malformed JSON at line 3, column 3"},
        {"not a scene", "[]", {}, "content/scenes/test.json: expected {\"objects\": [ ... ]}"},
        {"missing prefab", PauseHolding(R"({"prefab": "prefabs/Nope.json", "name": "Ring"})"), {},
         "content/scenes/test.json: object 'Canvas/Pause/Ring', field 'prefab': content/prefabs/Nope.json: cannot open"},
        {"malformed prefab", PauseHolding(R"({"prefab": "prefabs/Bad.json", "name": "Ring"})"),
         {{"prefabs/Bad.json", "{\"name\": }"}},
         "content/scenes/test.json: object 'Canvas/Pause/Ring', field 'prefab': content/prefabs/Bad.json: malformed "
         "JSON at line 1"},
        {"prefab cycle", PauseHolding(R"({"prefab": "prefabs/A.json"})"),
         {{"prefabs/A.json", R"({"name": "A", "children": [{"prefab": "prefabs/B.json"}]})"},
          {"prefabs/B.json", R"({"name": "B", "children": [{"prefab": "prefabs/A.json"}]})"}},
         "content/prefabs/B.json (in content/scenes/test.json): object 'Canvas/Pause/A/B/A', field 'prefab': prefab "
         "cycle: prefabs/A.json -> prefabs/B.json -> prefabs/A.json"},
        {"prefab containing itself", PauseHolding(R"({"prefab": "prefabs/Self.json"})"),
         {{"prefabs/Self.json", R"({"name": "Self", "children": [{"prefab": "./prefabs/Self.json"}]})"}},
         "content/prefabs/Self.json (in content/scenes/test.json): object 'Canvas/Pause/Self/Self', field 'prefab': "
         "prefab cycle: prefabs/Self.json -> prefabs/Self.json"},
        {"bad field inside a prefab", PauseHolding(R"({"prefab": "prefabs/Broken.json"})"),
         {{"prefabs/Broken.json", R"({"name": "Broken", "children": [
             {"name": "Inner", "components": [{"type": "SioProbe", "speed": [1]}]}]})"}},
         "content/prefabs/Broken.json (in content/scenes/test.json): object 'Canvas/Pause/Broken/Inner', component "
         "'SioProbe', field 'speed': expected a number"},
        {"dangling reference inside a prefab", PauseHolding(R"({"prefab": "prefabs/Loose.json"})"),
         {{"prefabs/Loose.json", R"({"name": "Loose", "components": [{"type": "SioProbe", "target": "Nowhere"}]})"}},
         "content/prefabs/Loose.json (in content/scenes/test.json): object 'Canvas/Pause/Loose', component "
         "'SioProbe', field 'target': no object 'Nowhere' below the prefab root"},
        {"override of an unknown field",
         PauseHolding(R"({"prefab": "prefabs/Arch.json", "overrides": [{"type": "SioProbe", "field": "cnt", "value": 1}]})"),
         {{"prefabs/Arch.json", kArch}},
         "content/scenes/test.json: object 'Canvas/Pause/Arch', component 'SioProbe', field 'cnt': unknown field of "
         "SioProbe"},
        {"override of an unknown type",
         PauseHolding(R"({"prefab": "prefabs/Arch.json", "overrides": [{"type": "SioNope", "field": "x", "value": 1}]})"),
         {{"prefabs/Arch.json", kArch}},
         "content/scenes/test.json: object 'Canvas/Pause/Arch', component 'SioNope', field 'type': unknown component "
         "type 'SioNope'"},
        {"override of a wrong value",
         PauseHolding(
             R"({"prefab": "prefabs/Arch.json", "overrides": [{"type": "SioProbe", "field": "count", "value": "many"}]})"),
         {{"prefabs/Arch.json", kArch}},
         "content/scenes/test.json: object 'Canvas/Pause/Arch', component 'SioProbe', field 'count': expected an "
         "integer"},
        {"override of a missing object",
         PauseHolding(R"({"prefab": "prefabs/Arch.json",
                          "overrides": [{"path": "Nope", "type": "SioProbe", "field": "count", "value": 1}]})"),
         {{"prefabs/Arch.json", kArch}},
         "content/scenes/test.json: object 'Canvas/Pause/Arch', component 'SioProbe', field 'count': override path "
         "'Nope': no such object in prefabs/Arch.json"},
        {"override of a missing component",
         PauseHolding(R"({"prefab": "prefabs/Arch.json",
                          "overrides": [{"path": "Gate", "type": "SioProbe", "field": "count", "value": 1}]})"),
         {{"prefabs/Arch.json", kArch}},
         "content/scenes/test.json: object 'Canvas/Pause/Arch', component 'SioProbe', field 'count': override path "
         "'Gate': object 'Canvas/Pause/Arch/Gate' has no component 'SioProbe'"},
        {"components on a prefab instance",
         PauseHolding(R"({"prefab": "prefabs/Arch.json", "components": []})"), {{"prefabs/Arch.json", kArch}},
         "content/scenes/test.json: object 'Canvas/Pause/Arch', field 'components': unknown key"},
        {"prefab path outside the content folder", PauseHolding(R"({"prefab": "../Arch.json", "name": "A"})"), {},
         "content/scenes/test.json: object 'Canvas/Pause/A', field 'prefab': expected a file path inside the content "
         "folder"},
    };
}
}  // namespace

TEST_F(SceneIoTest, EveryContentErrorFailsWithOneMessageAndActivatesNothing) {
    for (const ErrorCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        // The loop removes no files, so a row about an absent prefab needs a name that no other
        // row writes, such as Nope.json.
        for (const auto& [path, text] : c.files) content.Write(path, text);
        log.errors.clear();
        hooks.clear();
        EXPECT_FALSE(LoadScene(c.scene));
        const auto messages = log.ContentErrors();
        ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(log.errors);
        EXPECT_THAT(messages[0], StartsWith(c.expected));
        EXPECT_TRUE(hooks.empty()) << ::testing::PrintToString(hooks);
        // Objects built before the fault was met must be gone too, not just inactive.
        EXPECT_TRUE(rt.activeScene().rootObjects().empty());
        EXPECT_EQ(GameObject::Find("Early"), nullptr);
    }
}

TEST_F(SceneIoTest, LoadErrorIsHandedBackToTheCaller) {
    content.Write("scenes/test.json", PauseWith(R"({"type": "SioProbe", "speed": true})"));
    ASSERT_TRUE(Install());
    std::string error;
    // LoadFile is called inside BuildScene because it is refused when the runtime isn't loading a
    // scene, as the last test shows.
    rt.BuildScene("holder", [&] {
        EXPECT_FALSE(SceneLibrary::Current()->LoadFile("scenes/test.json", rt.activeScene(), &error));
    });
    EXPECT_EQ(error,
              "content/scenes/test.json: object 'Canvas/Pause', component 'SioProbe', field 'speed': expected a number");
    ASSERT_EQ(log.errors.size(), 1u);
    // The same text goes to the log and to the caller, so a caller that also logged it would
    // report it twice.
    EXPECT_EQ(log.errors[0], error);
    // The scene around the failed file still activates; nothing of the file does.
    EXPECT_TRUE(hooks.empty()) << ::testing::PrintToString(hooks);
    rt.RunFrames(1);
    EXPECT_TRUE(rt.activeScene().rootObjects().empty());
}

TEST_F(SceneIoTest, SceneFileMissingAtLoadTime) {
    ASSERT_TRUE(Install());
    // Removed only after Install has succeeded, so the error has to come from the load itself and
    // not from the setup.
    content.Remove("scenes/test.json");
    EXPECT_FALSE(rt.LoadSceneNow(0));
    const auto messages = log.ContentErrors();
    ASSERT_EQ(messages.size(), 1u);
    // The message gives both the content-relative name and the full path on disk. The second part
    // depends on the temporary folder, so it is built from content.dir().
    EXPECT_THAT(messages[0], StartsWith("content/scenes/test.json: cannot open " + content.dir() + "/scenes/test.json"));
}

TEST_F(SceneIoTest, SceneFileOutsideTheRuntimeLoadIsRefused) {
    ASSERT_TRUE(Install());
    std::string error;
    // The scene passed is the active one, as in the BuildScene test above; the difference is that
    // no BuildScene or scene load surrounds this call.
    EXPECT_FALSE(SceneLibrary::Current()->LoadFile("scenes/test.json", rt.activeScene(), &error));
    EXPECT_THAT(error, StartsWith("content/scenes/test.json: a scene file loads only through the runtime"));
}

/*
 * Writes scene and build JSON into the fixture's content folder, loads it through the runtime, and
 * checks the objects, field values, references and hook order that result. Tests of a single scene
 * go through LoadScene, which also writes a one-entry build.json; tests of the build list install
 * the library themselves. The last test loads ready-made files instead of writing its own. Errors
 * are read back from the fixture's log, and lifecycle calls from hooks.
 */
#include "tests/scene_io/SceneIoTest.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {
// References come in three forms here: a path from the root, '#' with an object's id, and null.
// Player stands first in the file, so the objects it refers to don't exist yet when its own fields
// are read.
const char* kNestedScene = R"({"objects": [
  {"name": "Player", "tag": "Player", "layer": 3,
   "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
   "components": [{"type": "SioProbe", "count": 7, "speed": 2.5, "flag": true, "label": "pilot",
                   "tint": "#ff000080", "spin": [0, 0, 90],
                   "target": "World/Rings/Ring2", "peer": "#beacon", "anchor": "World/Rings",
                   "items": ["World", "World/Rings/Ring1", null],
                   "links": [{"weight": 0.5, "to": "Player/Camera"}]}],
   "children": [{"name": "Camera", "active": false}]},
  {"name": "World", "children": [
    {"name": "Rings", "children": [
      {"name": "Ring1"},
      {"name": "Ring2", "id": "beacon", "components": [{"type": "SioProbe", "target": "Player"}]}]}]}
]})";
}  // namespace

TEST_F(SceneIoTest, NestedSceneLoadsWithFieldsAndForwardReferences) {
    ASSERT_TRUE(LoadScene(kNestedScene)) << ::testing::PrintToString(log.errors);
    EXPECT_TRUE(log.errors.empty());

    GameObject* player = Object("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tag, "Player");
    EXPECT_EQ(player->layer, 3);
    EXPECT_EQ(player->transform->localPosition(), Vector3(1, 2, 3));
    EXPECT_NEAR(player->transform->localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(player->transform->localScale(), Vector3(2, 2, 2));
    // The lookup by path has to find inactive objects too, or Object would return null here.
    EXPECT_FALSE(Object("Player/Camera")->activeSelf());

    // World gives no tag, layer or active value in the JSON, so these are the defaults.
    GameObject* world = Object("World");
    EXPECT_EQ(world->tag, "Untagged");
    EXPECT_EQ(world->layer, 0);
    EXPECT_TRUE(world->activeInHierarchy());
    ASSERT_EQ(world->transform->childCount(), 1);
    EXPECT_EQ(world->transform->GetChild(0)->childCount(), 2);

    auto* p = player->GetComponent<SioProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "pilot");
    // The last two hex digits of #ff000080 are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6f);
    EXPECT_NEAR(Quat::EulerAngles(p->spin).z, 90.0f, 1e-3f);
    // Every reference below points at an object written later in the file.
    EXPECT_EQ(p->target.get(), Object("World/Rings/Ring2"));
    // The id belongs to the object Ring2, but peer is a Ref<SioProbe>, so it resolves to the probe
    // on that object; anchor likewise resolves to the Transform of Rings.
    EXPECT_EQ(p->peer.get(), Get("World/Rings/Ring2"));
    EXPECT_EQ(p->anchor.get(), Object("World/Rings")->transform);
    ASSERT_EQ(p->items.size(), 3u);
    EXPECT_EQ(p->items[0].get(), world);
    EXPECT_EQ(p->items[1].get(), Object("World/Rings/Ring1"));
    // A null entry keeps its slot, so the list has three items, not two.
    EXPECT_EQ(p->items[2].get(), nullptr);
    ASSERT_EQ(p->links.size(), 1u);
    EXPECT_FLOAT_EQ(p->links[0].weight, 0.5f);
    EXPECT_EQ(p->links[0].to.get(), Object("Player/Camera"));
    EXPECT_EQ(Get("World/Rings/Ring2")->target.get(), player);
}

TEST_F(SceneIoTest, HooksRunAfterTheWholeFileInFileOrder) {
    ASSERT_TRUE(LoadScene(R"({"objects": [
      {"name": "A", "components": [{"type": "SioProbe", "target": "D"}],
       "children": [{"name": "B", "components": [{"type": "SioProbe"}]}]},
      {"name": "C", "active": false, "components": [{"type": "SioProbe"}]},
      {"name": "D", "components": [{"type": "SioProbe", "enabled": false}, {"type": "SioProbe"}]}
    ]})"));
    // Awake and OnEnable run together for A, then for its child B, then D follows; the Start calls
    // come after these. C is inactive and gets no call. D's first probe is disabled and gets Awake
    // but neither OnEnable nor Start, hence two D.Awake and one D.Start.
    EXPECT_THAT(hooks, ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "D.Awake", "D.Awake",
                                   "D.OnEnable", "A.Start", "B.Start", "D.Start"));
    // Awake already sees references to objects later in the file.
    EXPECT_EQ(Get("A")->targetAtAwake, "D");
    EXPECT_FALSE(Get("D")->enabled());
}

TEST_F(SceneIoTest, BuildListComesFromBuildJson) {
    // Written before Install, which creates an empty scene just for files that don't exist yet.
    content.Write("scenes/main_menu.json", R"({"objects": [{"name": "Menu"}]})");
    content.Write("scenes/gameplay.json", R"({"objects": [{"name": "Level"}]})");
    ASSERT_TRUE(Install({"scenes/main_menu.json", "scenes/gameplay.json"}));
    SceneLibrary* library = SceneLibrary::Current();
    ASSERT_NE(library, nullptr);
    EXPECT_THAT(library->scenes(), ElementsAre("scenes/main_menu.json", "scenes/gameplay.json"));
    EXPECT_EQ(rt.sceneCountInBuildSettings(), 2);
    // A scene is found by its bare file name or by its full path in the list; an unknown name
    // gives -1.
    EXPECT_EQ(library->BuildIndexOf("gameplay"), 1);
    EXPECT_EQ(library->BuildIndexOf("scenes/main_menu.json"), 0);
    EXPECT_EQ(library->BuildIndexOf("credits"), -1);

    ASSERT_TRUE(rt.LoadSceneNow(1));
    EXPECT_EQ(rt.activeScene().name, "gameplay");
    EXPECT_EQ(rt.activeScene().path, "scenes/gameplay.json");
    ASSERT_EQ(rt.activeScene().rootObjects().size(), 1u);
    EXPECT_EQ(rt.activeScene().rootObjects()[0]->name, "Level");
}

TEST_F(SceneIoTest, DamagedBuildListIsReportedAndLeavesNoScenes) {
    struct Case {
        const char* buildJson;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, "content/build.json: cannot open"},
        {R"({"scenes": "scenes/a.json"})", "content/build.json: expected {\"scenes\""},
        {R"({"scenes": ["scenes/missing.json"]})", "content/build.json: scenes[0]: no scene file"},
        {R"({"scenes": ["../outside.json"]})", "content/build.json: scenes[0]: expected a file path inside"},
        {R"({"scenes": [)", "content/build.json: malformed JSON at line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Clears what the previous case wrote, so a null buildJson means a missing file wherever
        // it stands in the list.
        content.Remove("build.json");
        if (c.buildJson) content.Write("build.json", c.buildJson);
        log.errors.clear();
        // Called directly, because the fixture's Install would overwrite build.json with a
        // well-formed list.
        EXPECT_FALSE(SceneLibrary::Install(rt, content.dir()));
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_THAT(log.errors[0], HasSubstr(c.expected));
        EXPECT_EQ(rt.sceneCountInBuildSettings(), 0);
    }
}

TEST_F(SceneIoTest, FixtureFolderLoads) {
    ASSERT_TRUE(SceneLibrary::Install(rt, PROPWASH_FIXTURES_DIR "/scene_io/content"));
    ASSERT_EQ(rt.sceneCountInBuildSettings(), 2);
    ASSERT_TRUE(rt.LoadSceneNow(1)) << ::testing::PrintToString(log.errors);
    SioProbe* gate = Get("Course/Start/Gate");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->target.get(), Object("Course/Finish"));
    EXPECT_EQ(gate->peer.get(), Get("Course/Start"));
    EXPECT_EQ(Get("Course/Start")->count, 2);
    EXPECT_EQ(Get("Course/Finish")->count, 1);
}

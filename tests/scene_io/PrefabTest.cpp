/*
 * Checks how prefab files become objects, both as instances in a loaded scene and through
 * InstantiatePrefab at run time. The tests write prefab JSON into the content folder, load or
 * instantiate it, and read fields back by object path. A reference is resolved by the file it is
 * written in: paths in a prefab start at that prefab's root, paths in a scene start at the scene.
 * Overrides go on top of what the prefab sets, and a prefab that fails must leave no objects
 * behind.
 */
#include "tests/scene_io/SceneIoTest.h"

#include <gmock/gmock.h>

#include "engine/scene_io/Instantiate.h"

using ::testing::ElementsAre;
using ::testing::StartsWith;

namespace {
// References inside a prefab are relative to its root: "." is the root.
const char* kRing = R"({"name": "Ring", "tag": "Ring", "transform": {"scale": [2, 2, 2]},
  "components": [{"type": "SioProbe", "count": 1, "label": "ring", "target": ".", "anchor": "Gate",
                  "items": ["Gate", "."]}],
  "children": [{"name": "Gate", "id": "gate", "transform": {"position": [0, 1, 0]},
                "components": [{"type": "SioProbe", "speed": 1, "peer": ".", "target": "#gate"}]}]})";
}  // namespace

TEST_F(SceneIoTest, PrefabInstancesTakeOverridesAndPointInsideThemselves) {
    content.Write("prefabs/Ring.json", kRing);
    // Ring1 takes overrides on its root and its Gate plus an added child. Ring2 changes only its
    // name, active flag and tag, and so shows the prefab's own values. Ring1's Gate refers to
    // Ring2, which comes later in the file, so that path can be resolved only once both instances
    // exist.
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Course", "children": [
      {"prefab": "prefabs/Ring.json", "name": "Ring1", "transform": {"position": [0, 0, 10]},
       "overrides": [
         {"type": "SioProbe", "field": "count", "value": 5},
         {"path": "Gate", "type": "SioProbe", "field": "speed", "value": 9},
         {"path": "Gate", "type": "SioProbe", "field": "target", "value": "Course/Ring2/Gate"},
         {"path": "Gate", "type": "Transform", "field": "localPosition", "value": [0, 3, 0]}],
       "children": [{"name": "Bonus", "components": [{"type": "SioProbe", "target": "Course/Ring1"}]}]},
      {"prefab": "prefabs/Ring.json", "name": "Ring2", "active": false, "tag": "Spare"}
    ]}]})")) << ::testing::PrintToString(log.errors);

    GameObject* ring1 = Object("Course/Ring1");
    GameObject* ring2 = Object("Course/Ring2");
    ASSERT_TRUE(ring1 && ring2);
    EXPECT_EQ(ring1->tag, "Ring");
    EXPECT_EQ(ring2->tag, "Spare");
    EXPECT_TRUE(ring1->activeSelf());
    EXPECT_FALSE(ring2->activeSelf());
    EXPECT_EQ(ring1->transform->localPosition(), Vector3(0, 0, 10));
    EXPECT_EQ(ring1->transform->localScale(), Vector3(2, 2, 2));  // the prefab's, kept
    EXPECT_EQ(Object("Course/Ring1/Gate")->transform->localPosition(), Vector3(0, 3, 0));
    // Still the prefab's position, which shows that Ring1's override changed one instance and not
    // the data both are built from.
    EXPECT_EQ(Object("Course/Ring2/Gate")->transform->localPosition(), Vector3(0, 1, 0));
    // The prefab's children come before the ones the instance adds.
    EXPECT_THAT(std::vector<Transform*>(ring1->transform->children()),
                ElementsAre(Object("Course/Ring1/Gate")->transform, Object("Course/Ring1/Bonus")->transform));

    // The same reference texts must lead to different objects: "." is the ring being checked and
    // Gate is that ring's own gate, even though Ring2 is inactive.
    for (GameObject* ring : {ring1, ring2}) {
        SCOPED_TRACE(ring->name);
        auto* root = ring->GetComponent<SioProbe>();
        GameObject* gate = ring->transform->Find("Gate")->gameObject;
        EXPECT_EQ(root->label, "ring");
        EXPECT_EQ(root->target.get(), ring);
        EXPECT_EQ(root->anchor.get(), gate->transform);
        ASSERT_EQ(root->items.size(), 2u);
        EXPECT_EQ(root->items[0].get(), gate);
        EXPECT_EQ(root->items[1].get(), ring);
        EXPECT_EQ(gate->GetComponent<SioProbe>()->peer.get(), root);
    }
    EXPECT_EQ(Get("Course/Ring1")->count, 5);
    EXPECT_EQ(Get("Course/Ring2")->count, 1);
    EXPECT_FLOAT_EQ(Get("Course/Ring1/Gate")->speed, 9);
    EXPECT_FLOAT_EQ(Get("Course/Ring2/Gate")->speed, 1);
    // An override is written in the scene, so its reference is a scene path.
    EXPECT_EQ(Get("Course/Ring1/Gate")->target.get(), Object("Course/Ring2/Gate"));
    // Ids are per file and per instance.
    EXPECT_EQ(Get("Course/Ring2/Gate")->target.get(), Object("Course/Ring2/Gate"));
    // Bonus sits under the instance but is written in the scene file, so it reaches the ring by
    // its full scene path.
    EXPECT_EQ(Get("Course/Ring1/Bonus")->target.get(), ring1);
}

TEST_F(SceneIoTest, NestedPrefabsLetTheOutermostOverrideWin) {
    content.Write("prefabs/Gate.json", R"({"name": "Gate", "components": [{"type": "SioProbe", "count": 1, "target": "."}],
      "children": [{"name": "Light", "components": [{"type": "SioProbe", "label": "off"}]}]})");
    content.Write("prefabs/Arch.json", R"({"name": "Arch", "components": [{"type": "SioProbe", "target": "Left/Light"}],
      "children": [
        {"prefab": "prefabs/Gate.json", "name": "Left",
         "overrides": [{"path": "Light", "type": "SioProbe", "field": "label", "value": "amber"},
                       {"path": "Light", "type": "SioProbe", "field": "peer", "value": "."}]},
        {"prefab": "prefabs/Gate.json", "name": "Right"}]})");
    // A prefab whose root is an instance of another prefab.
    content.Write("prefabs/BigGate.json", R"({"prefab": "prefabs/Gate.json", "name": "BigGate",
      "transform": {"scale": [3, 3, 3]}, "overrides": [{"type": "SioProbe", "field": "count", "value": 10}],
      "children": [{"name": "Flag", "components": [{"type": "SioProbe", "target": "Light"}]}]})");
    // The first instance gives no name and is called Arch after the prefab's root. Light's label
    // goes from off in Gate.json to amber in Arch.json to green here; the count of Big1 goes 1,
    // 10, 20 in the same way, while Big2 stops at 10.
    ASSERT_TRUE(LoadScene(R"({"objects": [
      {"prefab": "prefabs/Arch.json",
       "overrides": [{"path": "Left/Light", "type": "SioProbe", "field": "label", "value": "green"},
                     {"path": "Right", "type": "SioProbe", "field": "count", "value": 4}]},
      {"prefab": "prefabs/BigGate.json", "name": "Big1", "overrides": [{"type": "SioProbe", "field": "count", "value": 20}]},
      {"prefab": "prefabs/BigGate.json", "name": "Big2"}
    ]})")) << ::testing::PrintToString(log.errors);

    EXPECT_EQ(Get("Arch")->target.get(), Object("Arch/Left/Light"));
    EXPECT_EQ(Get("Arch/Left/Light")->label, "green");
    EXPECT_EQ(Get("Arch/Left/Light")->peer.get(), Get("Arch"));  // "." written in Arch.json
    EXPECT_EQ(Get("Arch/Right/Light")->label, "off");
    EXPECT_EQ(Get("Arch/Left")->count, 1);
    EXPECT_EQ(Get("Arch/Right")->count, 4);
    // "." in Gate.json is the root of that gate instance, here Left, even though the gate is
    // nested in Arch.
    EXPECT_EQ(Get("Arch/Left")->target.get(), Object("Arch/Left"));
    EXPECT_EQ(Get("Arch/Right")->target.get(), Object("Arch/Right"));

    EXPECT_EQ(Get("Big1")->count, 20);
    EXPECT_EQ(Get("Big2")->count, 10);
    EXPECT_EQ(Object("Big2")->transform->localScale(), Vector3(3, 3, 3));
    // The root of Gate.json and the root of BigGate.json are one object, so "." from the inner
    // file is Big2 itself.
    EXPECT_EQ(Get("Big2")->target.get(), Object("Big2"));
    // BigGate.json adds Flag and Gate.json supplies Light, yet the path works because both end up
    // below the same root.
    EXPECT_EQ(Get("Big2/Flag")->target.get(), Object("Big2/Light"));
}

TEST_F(SceneIoTest, PrefabAtRunTimeStartsLikeACreatedObject) {
    content.Write("prefabs/Ring.json", kRing);
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Course"}]})"));
    GameObject* course = Object("Course");

    GameObject* ring = InstantiatePrefab("prefabs/Ring.json", course->transform);
    ASSERT_NE(ring, nullptr) << ::testing::PrintToString(log.errors);
    EXPECT_EQ(ring->name, "Ring(Clone)");
    EXPECT_EQ(ring->transform->parent(), course->transform);
    EXPECT_EQ(ring->GetComponent<SioProbe>()->target.get(), ring);
    EXPECT_EQ(ring->GetComponent<SioProbe>()->anchor.get(), ring->transform->Find("Gate"));
    // Both hooks have run by the time InstantiatePrefab returns, with the (Clone) name already in
    // place.
    EXPECT_THAT(hooks, ElementsAre("Ring(Clone).Awake", "Ring(Clone).OnEnable", "Gate.Awake", "Gate.OnEnable"));
    rt.RunFrames(1);
    EXPECT_THAT(hooks, ElementsAre("Ring(Clone).Awake", "Ring(Clone).OnEnable", "Gate.Awake", "Gate.OnEnable",
                                   "Ring(Clone).Start", "Gate.Start"));
    EXPECT_EQ(ring->GetComponent<SioProbe>()->updates, 1);

    // The parsed file is kept: a second instance needs no file.
    content.Remove("prefabs/Ring.json");
    GameObject* again = InstantiatePrefab("prefabs/Ring.json", nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetComponent<SioProbe>()->target.get(), again);
    EXPECT_EQ(again->transform->parent(), nullptr);
}

TEST_F(SceneIoTest, PrefabAtRunTimeThatFailsLeavesNothingRunning) {
    // The root's probe is valid and only the child's reference fails, so a hook in the log would
    // mean that a half-built instance was activated.
    content.Write("prefabs/Bad.json", R"({"name": "Bad", "components": [{"type": "SioProbe"}],
      "children": [{"name": "Inner", "components": [{"type": "SioProbe", "target": "Nowhere"}]}]})");
    ASSERT_TRUE(LoadScene(R"({"objects": []})"));
    EXPECT_EQ(InstantiatePrefab("prefabs/Bad.json"), nullptr);
    EXPECT_EQ(InstantiatePrefab("prefabs/Missing.json"), nullptr);
    // Gives anything left behind the chance to run before the hooks and roots are checked.
    rt.RunFrames(1);
    EXPECT_TRUE(hooks.empty()) << ::testing::PrintToString(hooks);
    EXPECT_TRUE(rt.activeScene().rootObjects().empty());
    // One message per failed call, in call order. Neither has the "(in ...)" part that errors from
    // a prefab inside a scene carry, since the prefab isn't being loaded from a scene file.
    EXPECT_THAT(log.errors,
                ElementsAre(StartsWith("content/prefabs/Bad.json: object 'Bad/Inner', component 'SioProbe', field "
                                       "'target': no object 'Nowhere' below the prefab root"),
                            StartsWith("content/prefabs/Missing.json: cannot open")));
}

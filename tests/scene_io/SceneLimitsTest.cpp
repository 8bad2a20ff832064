// Hostile sizes, built here: files that nest too deep, chain too many prefabs
// or expand to too many objects. Without the limits they overflowed the stack
// or ran out of memory. Each gives one message and loads nothing, in a scene
// and at run time; up to the limits everything loads and runs.

#include "tests/scene_io/SceneIoTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>

#include "engine/scene_io/Instantiate.h"
#include "engine/scene_io/SceneReader.h"

using ::testing::StartsWith;

namespace {
constexpr int kDepth = SceneReader::kMaxDepth;
constexpr int kChain = SceneReader::kMaxPrefabChain;
constexpr std::size_t kObjects = SceneReader::kMaxObjects;

using Files = std::map<std::string, std::string>;

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// `levels` objects, each the only child of the one before: named N, a unit
// above its parent, with a probe; the last one named `last`.
std::string Nest(int levels, const std::string& last = "N") {
    const std::string body = R"("transform": {"position": [0, 1, 0]}, "components": [{"type": "SioProbe"}])";
    return Repeat(R"({"name": "N", )" + body + R"(, "children": [)", levels - 1) + R"({"name": ")" + last + "\", " +
           body + "}" + Repeat("]}", levels - 1);
}

// Prefabs P0 .. P<count-1>, each holding the next: as its root (a variant of
// it) or as its only child.
Files PrefabChain(int count, bool asChild) {
    Files files;
    for (int i = 0; i < count; ++i) {
        const std::string next = R"({"prefab": "prefabs/P)" + std::to_string(i + 1) + R"(.json"})";
        files["prefabs/P" + std::to_string(i) + ".json"] = i + 1 == count ? R"({"name": "End"})"
                                                           : asChild ? R"({"name": "P", "children": [)" + next + "]}"
                                                                     : next;
    }
    return files;
}

// Prefabs F0 .. F<levels>: each of the first `levels` holds `fan` instances of the next.
Files FanOut(int levels, int fan) {
    Files files;
    for (int level = 0; level < levels; ++level) {
        std::string kids;
        for (int k = 0; k < fan; ++k)
            kids += (k ? ", " : "") + std::string(R"({"prefab": "prefabs/F)") + std::to_string(level + 1) + R"(.json"})";
        files["prefabs/F" + std::to_string(level) + ".json"] = R"({"name": "F", "children": [)" + kids + "]}";
    }
    files["prefabs/F" + std::to_string(levels) + ".json"] = R"({"name": "Leaf"})";
    return files;
}

struct LimitCase {
    const char* what;
    Files files;
    std::string prefab;   // instantiated: as a scene root, and at run time
    std::string failsIn;  // the file the limit is passed in
    std::string message;  // what follows "<file>: "
};

std::vector<LimitCase> Cases() {
    const std::string depth = "objects nest deeper than the limit of " + std::to_string(kDepth) + " levels";
    const std::string chain = "prefabs nest deeper than the limit of " + std::to_string(kChain) + " files: ";
    const std::string objects = "more objects than the limit of " + std::to_string(kObjects) + " in one load";
    const std::string lastChain = "prefabs/P" + std::to_string(kChain - 1) + ".json";
    std::string chainList;
    for (int i = 0; i < kChain; ++i) chainList += "prefabs/P" + std::to_string(i) + ".json -> ";
    chainList += "prefabs/P" + std::to_string(kChain) + ".json";
    // Half the limit in each of two files, and one more level.
    const std::string half = Repeat(R"({"name": "N", "children": [)", kDepth / 2);
    const Files acrossFiles = {
        {"prefabs/Outer.json", half + R"({"prefab": "prefabs/Inner.json"})" + Repeat("]}", kDepth / 2)},
        {"prefabs/Inner.json", half + R"({"name": "Last"})" + Repeat("]}", kDepth / 2)}};
    return {
        {"20,000 nested children", {{"prefabs/Deep.json", Nest(20000)}}, "prefabs/Deep.json", "prefabs/Deep.json",
         "object '" + Repeat("N/", kDepth) + "N': " + depth},
        {"one level past the nesting limit", {{"prefabs/Deep.json", Nest(kDepth + 1, "Last")}}, "prefabs/Deep.json",
         "prefabs/Deep.json", "object '" + Repeat("N/", kDepth) + "Last': " + depth},
        {"nesting on through a prefab instance", acrossFiles, "prefabs/Outer.json", "prefabs/Inner.json",
         "object '" + Repeat("N/", kDepth) + "Last': " + depth},
        {"one prefab past the chain limit, each the root of the next", PrefabChain(kChain + 1, false),
         "prefabs/P0.json", lastChain, "object 'End', field 'prefab': " + chain + chainList},
        {"10,000 prefabs, each the child of the next", PrefabChain(10000, true), "prefabs/P0.json", lastChain,
         "object '" + Repeat("P/", kChain) + "P', field 'prefab': " + chain + chainList},
        {"7 levels of 10 prefab instances", FanOut(7, 10), "prefabs/F0.json", "prefabs/F7.json",
         "object '" + Repeat("F/", 7) + "Leaf': " + objects},
    };
}

std::string Label(const std::string& file, const std::string& top) {
    return "content/" + file + (file == top ? "" : " (in content/" + top + ")");
}
}  // namespace

TEST_F(SceneIoTest, PastALimitNothingLoadsAndOneMessageSaysWhy) {
    for (const LimitCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        for (const auto& [path, text] : c.files) content.Write(path, text);
        log.errors.clear();
        hooks.clear();
        EXPECT_FALSE(LoadScene(R"({"objects": [{"prefab": ")" + c.prefab +
                               R"("}, {"name": "Later", "components": [{"type": "SioProbe"}]}]})"));
        auto messages = log.ContentErrors();
        ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(log.errors);
        EXPECT_EQ(messages[0], Label(c.failsIn, "scenes/test.json") + ": " + c.message);
        EXPECT_TRUE(hooks.empty()) << ::testing::PrintToString(hooks);
        EXPECT_TRUE(rt.activeScene().rootObjects().empty());

        // At run time, below a parent: the limits count within the file's own
        // load, so only the path differs.
        ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Holder"}]})"));
        log.errors.clear();
        EXPECT_EQ(InstantiatePrefab(c.prefab, Object("Holder")->transform), nullptr);
        rt.RunFrames(1);
        messages = log.ContentErrors();
        ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(log.errors);
        ASSERT_THAT(c.message, StartsWith("object '"));
        EXPECT_EQ(messages[0], Label(c.failsIn, c.prefab) + ": object 'Holder/" + c.message.substr(8));
        EXPECT_TRUE(hooks.empty()) << ::testing::PrintToString(hooks);
        ASSERT_EQ(rt.activeScene().rootObjects().size(), 1u);
        EXPECT_TRUE(Object("Holder")->transform->children().empty());
    }
}

TEST_F(SceneIoTest, TwentyThousandNestedChildrenInASceneFile) {
    EXPECT_FALSE(LoadScene(R"({"objects": [)" + Nest(20000) + "]}"));
    const auto messages = log.ContentErrors();
    ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(log.errors);
    EXPECT_EQ(messages[0], "content/scenes/test.json: object '" + Repeat("N/", kDepth) +
                               "N': objects nest deeper than the limit of " + std::to_string(kDepth) + " levels");
    EXPECT_TRUE(hooks.empty());
    EXPECT_TRUE(rt.activeScene().rootObjects().empty());
}

// Every limit reached at once, and the deep hierarchy put through the walks of
// the lifecycle: activation, copying, deactivation, destruction and unloading.
TEST_F(SceneIoTest, UpToTheLimitsEverythingLoadsAndRuns) {
    Files files = PrefabChain(kChain, false);
    files["prefabs/Deep.json"] = Nest(kDepth - 1, "Bottom");
    for (const auto& [path, text] : files) content.Write(path, text);
    // Deep (a probe on each level) + P0..P15 (one object) + fillers = exactly the object limit.
    const std::size_t fillers = kObjects - static_cast<std::size_t>(kDepth) - 1;
    std::string filler = R"({"name": "Fill", "children": [)";
    for (std::size_t i = 0; i + 1 < fillers; ++i) filler += (i ? ", " : "") + std::string(R"({"name": "F"})");
    filler += "]}";
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Top", "components": [{"type": "SioProbe"}], "children": [
                                            {"prefab": "prefabs/Deep.json"}]},
                                          {"prefab": "prefabs/P0.json"}, )" +
                          filler + "]}"))
        << ::testing::PrintToString(log.errors);
    EXPECT_TRUE(log.errors.empty()) << ::testing::PrintToString(log.errors);
    ASSERT_EQ(rt.activeScene().rootObjects().size(), 3u);
    EXPECT_EQ(rt.activeScene().rootObjects()[1]->name, "End");
    EXPECT_EQ(Object("Fill")->transform->children().size(), fillers - 1);

    GameObject* top = Object("Top");
    const std::string bottomPath = "Top/" + Repeat("N/", kDepth - 2) + "Bottom";
    GameObject* bottom = Object(bottomPath);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->transform->position(), Vector3(0, static_cast<float>(kDepth - 1), 0));
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "Bottom.Awake"), 1);
    EXPECT_EQ(top->GetComponentsInChildren<SioProbe>().size(), static_cast<std::size_t>(kDepth));

    Ref<GameObject> copy = Instantiate(top, Vector3(5, 0, 0), Quat::identity);
    ASSERT_TRUE(copy);
    GameObject* copyBottom = copy->transform->Find(Repeat("N/", kDepth - 2) + "Bottom")->gameObject;
    EXPECT_EQ(copyBottom->transform->position(), Vector3(5, static_cast<float>(kDepth - 1), 0));
    EXPECT_EQ(copy->GetComponentsInChildren<SioProbe>().size(), static_cast<std::size_t>(kDepth));

    hooks.clear();
    top->SetActive(false);
    EXPECT_EQ(hooks.size(), static_cast<std::size_t>(kDepth));
    EXPECT_EQ(hooks.back(), "Bottom.OnDisable");
    top->SetActive(true);
    Ref<SioProbe> copiedBottom = copyBottom->GetComponent<SioProbe>();
    Destroy(copy);
    rt.RunFrames(1);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(copiedBottom);

    GameObject* instance = InstantiatePrefab("prefabs/Deep.json", top->transform);
    ASSERT_NE(instance, nullptr) << ::testing::PrintToString(log.errors);
    EXPECT_EQ(instance->GetComponentsInChildren<SioProbe>().size(), static_cast<std::size_t>(kDepth - 1));

    hooks.clear();
    content.Write("scenes/test.json", R"({"objects": []})");
    ASSERT_TRUE(rt.LoadSceneNow(0));
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "Bottom.OnDisable"), 2);
    EXPECT_EQ(GameObject::Find("Top"), nullptr);
}

// Scene loading cost against the shape of the file. Goal: the time per object
// stays flat however the objects are arranged, so a load is linear in the
// number of objects.
// - Chains: 4,096 objects as chains of the given depth, up to the reader's
//   nesting limit; "ns/object" must not grow with the depth.
// - Siblings: N children of one parent, each referencing the next by path;
//   "ns/object" must not grow with N.
// - Prefab fan-out: a prefab of 8 instances of a prefab of 8 instances ...,
//   the given number of levels deep.
// Each iteration is a whole LoadSceneNow: the previous scene's unload, the
// parse and the build.
// - Instantiate and destroy: the same fan-out instantiated at run time below
//   an object, destroyed, and the frame that frees it; "ns/object" must not
//   grow with the size of the tree.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/scene_io/SceneLibrary.h"
#include "engine/scene_io/SceneReader.h"

namespace {

class BenchLink : public Behaviour {
public:
    Ref<GameObject> next;
};
}  // namespace

template <>
const bool ComponentTable<BenchLink>::registered =
    ComponentRegistration<BenchLink>("BenchLink").Field("next", &BenchLink::next).Commit();

namespace {

// A content folder under TMPDIR holding one scene, removed afterwards.
class BenchContent {
public:
    BenchContent() {
        static int next = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("propwash-scene-bench-" + std::to_string(getpid()) + "-" + std::to_string(next++)) / "content";
        std::filesystem::create_directories(dir_);
        Write("build.json", R"({"scenes": ["scenes/bench.json"]})");
    }
    ~BenchContent() {
        std::error_code ec;
        std::filesystem::remove_all(dir_.parent_path(), ec);
    }
    void Write(const std::string& relative, const std::string& text) const {
        const auto path = dir_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string dir() const { return dir_.string(); }

private:
    std::filesystem::path dir_;
};

void LoadRepeatedly(benchmark::State& state, const BenchContent& content, long long objects) {
    Runtime rt;
    SceneLibrary::Install(rt, content.dir());
    if (!rt.LoadSceneNow(0)) {
        state.SkipWithError("the scene does not load");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(rt.LoadSceneNow(0));
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["ns/object"] = benchmark::Counter(static_cast<double>(objects) * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LoadChains(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    const int chains = 4096 / depth;
    std::string chain;
    for (int i = 0; i < depth - 1; ++i) chain += R"({"name": "Link", "children": [)";
    chain += R"({"name": "End"})";
    for (int i = 0; i < depth - 1; ++i) chain += "]}";
    std::string roots;
    for (int c = 0; c < chains; ++c) roots += (c ? ", " : "") + chain;
    BenchContent content;
    content.Write("scenes/bench.json", R"({"objects": [)" + roots + "]}");
    LoadRepeatedly(state, content, static_cast<long long>(chains) * depth);
}
BENCHMARK(BM_LoadChains)->Arg(1)->Arg(8)->Arg(32)->Arg(SceneReader::kMaxDepth)->Unit(benchmark::kMillisecond);

void BM_LoadSiblings(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::string children;
    for (int i = 0; i < n; ++i)
        children += (i ? ", " : "") + std::string(R"({"name": "C)") + std::to_string(i) +
                    R"(", "components": [{"type": "BenchLink", "next": "Parent/C)" + std::to_string((i + 1) % n) +
                    "\"}]}";
    BenchContent content;
    content.Write("scenes/bench.json", R"({"objects": [{"name": "Parent", "children": [)" + children + "]}]}");
    LoadRepeatedly(state, content, n + 1);
}
BENCHMARK(BM_LoadSiblings)->Arg(1024)->Arg(4096)->Arg(16384)->Unit(benchmark::kMillisecond);

// F0 .. F<levels>: each of the first `levels` holds 8 instances of the next;
// returns how many objects an instance of F0 has.
long long WriteFanOut(const BenchContent& content, int levels) {
    constexpr int kFan = 8;
    long long objects = 1, width = 1;
    for (int level = 0; level < levels; ++level) {
        std::string kids;
        for (int k = 0; k < kFan; ++k)
            kids += (k ? ", " : "") + std::string(R"({"prefab": "prefabs/F)") + std::to_string(level + 1) + R"(.json"})";
        content.Write("prefabs/F" + std::to_string(level) + ".json", R"({"name": "F", "children": [)" + kids + "]}");
        width *= kFan;
        objects += width;
    }
    content.Write("prefabs/F" + std::to_string(levels) + ".json", R"({"name": "Leaf"})");
    return objects;
}

void BM_LoadPrefabFanOut(benchmark::State& state) {
    BenchContent content;
    const long long objects = WriteFanOut(content, static_cast<int>(state.range(0)));
    content.Write("scenes/bench.json", R"({"objects": [{"prefab": "prefabs/F0.json"}]})");
    LoadRepeatedly(state, content, objects);
}
BENCHMARK(BM_LoadPrefabFanOut)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    BenchContent content;
    const long long objects = WriteFanOut(content, static_cast<int>(state.range(0)));
    content.Write("scenes/bench.json", R"({"objects": [{"name": "Holder"}]})");
    Runtime rt;
    SceneLibrary::Install(rt, content.dir());
    if (!rt.LoadSceneNow(0)) {
        state.SkipWithError("the scene does not load");
        return;
    }
    Transform* holder = GameObject::Find("Holder")->transform;
    for (auto _ : state) {
        GameObject* instance = SceneLibrary::Current()->InstantiatePrefab("prefabs/F0.json", holder);
        if (!instance) {
            state.SkipWithError("the prefab does not instantiate");
            return;
        }
        Destroy(instance);
        rt.RunFrames(1);
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["ns/object"] = benchmark::Counter(static_cast<double>(objects) * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InstantiateAndDestroy)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Rendering cost of a 1280 x 720 frame: 2,000 meshes over a terrain with sky
// and fog, under a full UI panel. Two figures per run:
//   cpu_ms     the renderer's own work per frame: culling, batching, UI
//              layout and vertex building (GLRenderer::Stats)
//   render_ms  wall time of the whole RenderSystem::Render call: the above
//              plus the GL calls (with Mesa's llvmpipe the driver does its
//              vertex work inside these calls, on this thread)
//   frame_ms   the whole frame: Render, then blit, swap and glFinish
//   fps        1000 / frame_ms
//   vertices   mesh vertices sent per frame (instances times indices)
// Needs a display: run under `xvfb-run -s "-screen 0 1280x720x24"`.
//
// `render_bench --demo-screenshot FILE.png` writes a picture of the small
// demo scene (terrain, sky, fog, boxes, a ring, text and a rounded panel)
// instead of running the benchmarks.

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// Keeps the window and runtime of one run alive together. Members are destroyed in reverse order,
// so the runtime goes before this rig lets go of the window; swapping the two declarations would
// reverse that.
struct Rig {
    std::shared_ptr<Window> window;
    std::unique_ptr<Runtime> runtime;
    // Borrowed, not owned: MakeRig hands the renderer itself to RenderSystem, so this pointer is
    // good only while RenderSystem keeps that renderer. It stays null when MakeRig fails.
    GLRenderer* renderer = nullptr;
};

// Fills the rig step by step: window, runtime, then a renderer built on that window. On failure it
// returns false with the reason left to the callee in `error`, and the rig may already hold a
// window and runtime, which the caller's Rig releases at scope end. With `present` false the
// caller calls Present itself, as BM_RenderFrame does.
bool MakeRig(Rig& rig, int msaa, bool present, std::string& error) {
    WindowOptions o;
    o.width = 1280;
    o.height = 720;
    // With vsync on, a swap could wait for the display refresh, and the frame time would measure
    // the monitor rather than the work.
    o.vsync = false;
    o.resizable = false;
    o.title = "render_bench";
    std::unique_ptr<Window> w = Window::Create(o, &error);
    if (!w) return false;
    rig.window = std::move(w);
    rig.runtime = std::make_unique<Runtime>();
    GLRendererOptions ro;
    ro.msaaSamples = msaa;
    ro.present = present;
    auto r = GLRenderer::Create(rig.window, ro, &error);
    if (!r) return false;
    // The raw pointer has to be taken before the move on the next line, which leaves `r` null.
    rig.renderer = r.get();
    RenderSystem::Get().SetRenderer(std::move(r));
    return true;
}

// Base of AddImage and AddText: makes a child object whose two anchors share one point, so callers
// place a widget with a single anchor, an offset and a size.
GameObject* Widget(GameObject* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent->transform);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return go;
}

// Returns the component rather than its object; callers go through `->gameObject` to nest further
// widgets under the image.
Image* AddImage(GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size, const char* sprite, Color color) {
    auto* img = Widget(parent, "Image", anchor, position, size)->AddComponent<Image>();
    img->sprite = sprite;
    img->color = color;
    return img;
}

Text* AddText(GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size, const char* text, int fontSize,
              Color color, TextAnchor alignment = TextAnchor::MiddleCenter, FontStyle style = FontStyle::Bold) {
    auto* t = Widget(parent, "Text", anchor, position, size)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    t->fontStyle = style;
    return t;
}

// Shared by both scenes, so a change here alters the benchmark's load as well as the demo picture.
// The camera is handed back because BuildDemoScene moves it afterwards.
void AddWorld(GameObject*& cameraOut) {
    GameObject* env = GameObject::Create("Environment");
    RenderSettings& s = env->AddComponent<RenderEnvironment>()->settings;
    s.fogStartDistance = 120;
    s.fogEndDistance = 700;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform->rotation(Quat::Euler(50, -30, 0));
    sun->AddComponent<Light>()->intensity = 1.0f;
    GameObject* ground = GameObject::Create("Terrain");
    ground->transform->position({0, -25, 150});
    auto* terrain = ground->AddComponent<TerrainRenderer>();
    terrain->size = 900;
    terrain->resolution = 97;
    terrain->heightScale = 90;
    terrain->seed = 11;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform->position({0, 22, -60});
    cam->transform->rotation(Quat::Euler(8, 0, 0));
    auto* camera = cam->AddComponent<Camera>();
    camera->farClipPlane = 1500;
    cameraOut = cam;
}

// The panel of a menu screen: title, ten buttons with labels, a progress
// bar, a coin counter and a round badge.
void AddPanel(GameObject* canvasObject) {
    GameObject* panel = AddImage(canvasObject, {0.5f, 0.5f}, {0, 0}, {900, 760}, "rounded", {0.1f, 0.14f, 0.22f, 0.85f})
                            ->gameObject;
    AddText(panel, {0.5f, 1}, {0, -60}, {800, 90}, "Choose a level", 64, Color::white());
    for (int i = 0; i < 10; ++i) {
        // Even indices go left and odd ones right, and the integer division gives five rows.
        // Button 7 (i = 6) lands at x = -210, y = 200 - 3 * 105 = -115. The 105 row step leaves 21
        // units between buttons 84 high, and the 420 between columns leaves 40 beside a width of
        // 380.
        const float x = (i % 2 == 0) ? -210.0f : 210.0f, y = 200.0f - static_cast<float>(i / 2) * 105.0f;
        GameObject* button = AddImage(panel, {0.5f, 0.5f}, {x, y}, {380, 84}, "rounded", {0.98f, 0.72f, 0.16f})->gameObject;
        char label[32];
        std::snprintf(label, sizeof label, "Level %d", i + 1);
        AddText(button, {0.5f, 0.5f}, {0, 0}, {360, 80}, label, 40, {0.2f, 0.12f, 0.05f});
    }
    Image* back = AddImage(panel, {0.5f, 0}, {0, 70}, {760, 28}, "rounded", {1, 1, 1, 0.25f});
    Image* bar = AddImage(back->gameObject, {0.5f, 0.5f}, {0, 0}, {760, 28}, "white", {0.35f, 0.85f, 0.4f});
    // The bar has the same size as its backing image, and the fill amount sets the visible part:
    // 0.62 of 760 is about 471 units.
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0.62f;
    AddImage(canvasObject, {1, 1}, {-120, -80}, {120, 120}, "circle", {1, 0.85f, 0.2f});
    // The number is a sibling of the disc, not its child, and lines up only because both use the
    // same anchor, offset and size. Move them together.
    AddText(canvasObject, {1, 1}, {-120, -80}, {120, 120}, "42", 48, {0.3f, 0.2f, 0});
    AddText(canvasObject, {0, 1}, {260, -60}, {480, 80}, "Coins 12,340", 44, Color::white(), TextAnchor::MiddleLeft);
}

void BuildBenchScene(int meshCount) {
    GameObject* cam = nullptr;
    AddWorld(cam);
    const MeshKind kinds[] = {MeshKind::Box, MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Cone, MeshKind::Torus};
    const Color colors[] = {{0.9f, 0.3f, 0.2f}, {0.2f, 0.6f, 0.9f}, {0.95f, 0.8f, 0.2f}, {0.5f, 0.8f, 0.3f}};
    for (int i = 0; i < meshCount; ++i) {
        GameObject* go = GameObject::Create("Mesh");
        // Lays the meshes out in rows of 50, centred on x = 0 from -196 to 196. For i = 73 this
        // gives x = 23 * 8 - 196 = -12, z = 9, height 10 + 511 % 13 = 14 and a turn of 2701 % 360
        // = 181 degrees. Everything derives from i, so each run gets the same layout.
        const float x = static_cast<float>(i % 50) * 8.0f - 196.0f;
        const float z = static_cast<float>(i / 50) * 9.0f;
        go->transform->position({x, 10.0f + static_cast<float>((i * 7) % 13), z});
        go->transform->rotation(Quat::Euler(0, static_cast<float>(i * 37 % 360), 0));
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = kinds[i % 5];
        r->size = {2, 2, 2};
        r->radius = r->mesh == MeshKind::Torus ? 1.5f : 1.0f;
        r->tubeRadius = 0.3f;
        // The colour changes once per five meshes while the shape changes on each one, so 20
        // consecutive meshes cover all pairs of shape and colour. Mesh 7 is a cylinder in the
        // second colour.
        r->material.color = colors[(i / 5) % 4];
    }
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    AddPanel(canvas);
}

// Builds a new rig and scene on each call, outside the timed loop. The library may call this
// several times while it searches for an iteration count, so the setup must be repeatable.
void BM_RenderFrame(benchmark::State& state) {
    Rig rig;
    std::string error;
    if (!MakeRig(rig, static_cast<int>(state.range(0)), false, error)) {
        state.SkipWithError(("no GL window (run under xvfb-run): " + error).c_str());
        return;
    }
    rig.runtime->BuildScene("bench", [] { BuildBenchScene(2000); });
    RenderSystem& rs = RenderSystem::Get();
    for (int i = 0; i < 3; ++i) {  // uploads, glyphs and buffers settle first
        rs.Render();
        rig.renderer->Present();
    }
    // Drains the GL work queued by the warm-up frames, which would otherwise be charged to the
    // first timed one.
    glFinish();
    using Clock = std::chrono::steady_clock;
    // Sums in seconds over all iterations, turned into per-frame averages after the loop.
    double cpu = 0, render = 0, frame = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        rs.Render();
        const auto t1 = Clock::now();
        rig.renderer->Present();
        // GL calls may return before their work is done; waiting here makes t2 cover the finished
        // frame.
        glFinish();
        const auto t2 = Clock::now();
        const double frameSeconds = std::chrono::duration<double>(t2 - t0).count();
        render += std::chrono::duration<double>(t1 - t0).count();
        // Read once per frame, after Render, and scaled from milliseconds to seconds to match the
        // other sums.
        cpu += rig.renderer->stats().prepareMilliseconds * 1e-3;
        frame += frameSeconds;
        state.SetIterationTime(frameSeconds);
    }
    // For example, 100 iterations totalling 0.8 s give frame_ms = 8 and fps = 125.
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpu / n * 1e3;
    state.counters["render_ms"] = render / n * 1e3;
    state.counters["frame_ms"] = frame / n * 1e3;
    state.counters["fps"] = n / frame;
    // Unlike the averages above, these three come from the stats as they stand after the last
    // frame.
    state.counters["draw_calls"] = rig.renderer->stats().drawCalls;
    state.counters["meshes_drawn"] = rig.renderer->stats().instances;
    state.counters["vertices"] = static_cast<double>(rig.renderer->stats().vertices);
}
// UseManualTime makes the library report the value given to SetIterationTime, so that call and
// this option belong together. The Arg values reach MakeRig as the sample count through range(0).
BENCHMARK(BM_RenderFrame)->ArgName("msaa")->Arg(0)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BuildDemoScene() {
    GameObject* cam = nullptr;
    AddWorld(cam);
    cam->transform->position({0, 14, -40});
    cam->transform->rotation(Quat::Euler(6, 0, 0));
    const Color boxColors[] = {{0.92f, 0.3f, 0.22f}, {0.25f, 0.55f, 0.92f}, {0.96f, 0.8f, 0.25f}};
    for (int i = 0; i < 3; ++i) {
        GameObject* box = GameObject::Create("Box");
        // Each box steps right, up and away from the one before: the third (i = 2) sits at (-6,
        // 13, 22), turned by (30, 80, 0). Its mesh kind is not set, so the shape is MeshRenderer's
        // default.
        box->transform->position({-18.0f + static_cast<float>(i) * 6.0f, 8.0f + static_cast<float>(i) * 2.5f, 10.0f + static_cast<float>(i) * 6.0f});
        box->transform->rotation(Quat::Euler(15.0f * static_cast<float>(i), 30.0f + 25.0f * static_cast<float>(i), 0));
        auto* r = box->AddComponent<MeshRenderer>();
        r->size = {4, 4, 4};
        r->material.color = boxColors[i];
    }
    GameObject* ring = GameObject::Create("Ring");
    ring->transform->position({10, 14, 22});
    ring->transform->rotation(Quat::Euler(0, -20, 0));
    auto* torus = ring->AddComponent<MeshRenderer>();
    torus->mesh = MeshKind::Torus;
    torus->radius = 6;
    torus->tubeRadius = 0.9f;
    torus->segments = 24;
    torus->rings = 8;
    torus->material.color = {1.0f, 0.78f, 0.15f};
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Image* panel = AddImage(canvas, {0, 1}, {330, -110}, {580, 150}, "rounded", {0.08f, 0.12f, 0.2f, 0.75f});
    AddText(panel->gameObject, {0.5f, 0.5f}, {0, 22}, {540, 70}, "Propwash", 60, Color::white());
    AddText(panel->gameObject, {0.5f, 0.5f}, {0, -38}, {540, 50}, "Fly through the golden ring", 32,
            {0.85f, 0.9f, 1.0f}, TextAnchor::MiddleCenter, FontStyle::Normal);
}

// Returns the process exit code: 0 once the picture is saved, 1 when the rig or the save fails.
// Here the rig presents by itself and RunFrames drives the frames, so there is no Present call as
// in the benchmark.
int DemoScreenshot(const char* path) {
    Rig rig;
    std::string error;
    if (!MakeRig(rig, 4, true, error)) {
        std::fprintf(stderr, "render_bench: no GL window: %s\n", error.c_str());
        return 1;
    }
    rig.runtime->BuildScene("demo", BuildDemoScene);
    rig.runtime->RunFrames(2);
    if (!rig.renderer->SaveScreenshot(path)) return 1;
    std::printf("wrote %s (%d x %d)\n", path, rig.renderer->width(), rig.renderer->height());
    return 0;
}

}  // namespace

// The screenshot flag is looked for before the library parses the arguments, since it would be
// rejected there as unknown. The loop stops one short of the end so that argv[i + 1] exists; the
// flag given last, with no file name, falls through and ends in exit code 1.
int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--demo-screenshot") == 0) return DemoScreenshot(argv[i + 1]);
    // Removes the flags the library knows from argv and lowers argc, so whatever is left counts as
    // unrecognized in the next check.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

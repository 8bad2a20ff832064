// Renders small scenes offscreen through a hidden window. Needs a display
// (CI runs this suite under xvfb-run); skips cleanly without one.

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngReader.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RadialBlur.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"

namespace {

// The GL and GLES runs of a test are separate processes that ctest may run at
// once; each writes its own scratch files.
std::string ScratchName(const char* stem) {
    return std::string(stem) + "-" + std::to_string(getpid()) + ".png";
}

constexpr int kWidth = 320, kHeight = 240;
// Used for the top, horizon and bottom of the sky alike, so a sky pixel has one known colour
// wherever it is read. The channels are whole bytes (51, 102, 204), so rounding to 8 bits costs
// nothing.
const Color kSky{0.2f, 0.4f, 0.8f};

// Each test runs on desktop GL 3.3 core and on OpenGL ES 3.0, the phones' API.
class GLRenderTest : public testing::TestWithParam<bool> {
protected:
    // A skip or a failed ASSERT here keeps the test body from running, but gtest still calls
    // TearDown, which therefore has to cope with members that were not yet set.
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
        WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.hidden = true;
        o.vsync = false;
        o.resizable = false;
        o.gles = GetParam();
        std::string error;
        std::unique_ptr<Window> w = Window::Create(o, &error);
        if (!w) GTEST_SKIP() << "no " << (o.gles ? "GL ES" : "GL") << " context: " << error;
        window_ = std::move(w);
        // Epoxy answers for the context that is current, so this can only be asked once the window
        // exists. It proves the run really got the API it asked for, as otherwise both runs could
        // quietly test the same one.
        ASSERT_EQ(epoxy_is_desktop_gl(), !o.gles);
        runtime_ = std::make_unique<Runtime>();
        GLRendererOptions ro;
        ro.msaaSamples = 0;  // exact colours at edges
        ro.present = false;
        auto r = GLRenderer::Create(window_, ro, &error);
        ASSERT_TRUE(r) << error;
        // The raw pointer is taken before the move, which leaves r empty. From then on
        // RenderSystem owns the renderer, and renderer_ is valid only until TearDown resets the
        // runtime.
        renderer_ = r.get();
        RenderSystem::Get().SetRenderer(std::move(r));
        RenderSettings& s = RenderSystem::Get().defaultSettings;
        s.skyTopColor = s.skyHorizonColor = s.skyBottomColor = kSky;
        // With full white ambient light, no fog and no Light in the scene, a mesh shows its plain
        // material colour, so tests can compare pixels with that colour directly.
        s.ambientLight = Color::white();
        s.fog = false;
    }
    void TearDown() override {
        runtime_.reset();  // the renderer goes with the runtime, before the window
        window_.reset();
    }

    // The object is left unrotated, so it looks along +z. That is why most scenes put the camera
    // at z = -10 and their contents at larger z.
    Camera* AddCamera(Vector3 position) {
        GameObject* go = GameObject::Create("Camera");
        go->tag = "MainCamera";
        go->transform->position(position);
        return go->AddComponent<Camera>();
    }
    // The size is the mesh's own extent, apart from the transform's scale. A box of the default
    // size reaches 1 unit each way from its position, so at z = 0 its face towards the camera lies
    // at z = -1.
    MeshRenderer* AddMesh(MeshKind kind, Vector3 position, Color color, Vector3 size = {2, 2, 2}) {
        GameObject* go = GameObject::Create("Mesh");
        go->transform->position(position);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = kind;
        r->size = size;
        r->material.color = color;
        return r;
    }
    // The position is relative to the widget's anchors and is not a pixel of the image. Tests ask
    // rectTransform()->ScreenBounds() where the widget ended up before they sample it.
    template <class T>
    T* AddWidget(GameObject* parent, Vector2 position, Vector2 size) {
        GameObject* go = GameObject::Create("Widget", parent->transform);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return go->AddComponent<T>();
    }
    GameObject* AddCanvas() {
        GameObject* go = GameObject::Create("Canvas");
        // The reference resolution equals the window's size, so widget sizes can be read as
        // pixels.
        go->AddComponent<Canvas>()->referenceResolution = {kWidth, kHeight};
        return go;
    }
    // Advances the game by one frame and returns what was drawn, so a change made to the scene
    // between two calls shows in the second image. The checks are EXPECTs because gtest's ASSERTs
    // need a function returning void; after a failed read the test therefore carries on with
    // whatever the image holds.
    PixelImage Frame() {
        runtime_->RunFrames(1);
        PixelImage image;
        EXPECT_TRUE(renderer_->ReadPixels(image));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return image;
    }
    // Pixel of a world point as the camera sees it.
    static Vector2 PixelOf(const Camera& cam, Vector3 world) {
        // Viewport y grows upwards while image rows count from the top, hence 1 - y: the viewport
        // point (0.5, 0.75) becomes pixel (160, 60). The cast matters, as 320 / 240 in integers
        // would give an aspect of 1. Depth is dropped, so the result does not tell whether the
        // point is hidden or behind the camera; callers must pick a visible one.
        const Vector3 v = cam.WorldToViewportPoint(world, static_cast<float>(kWidth) / kHeight);
        return {v.x * kWidth, (1 - v.y) * kHeight};
    }
    // Coordinates are cut to whole pixels, so 160.7 reads column 160, and must lie inside the
    // image. Alpha is not compared. The default tolerance allows 3 steps of an 8-bit channel.
    static void ExpectColor(const PixelImage& img, Vector2 at, Color expected, float tolerance = 3 / 255.0f) {
        const Color c = img.At(static_cast<int>(at.x), static_cast<int>(at.y));
        EXPECT_NEAR(c.r, expected.r, tolerance) << "at " << at.x << ", " << at.y;
        EXPECT_NEAR(c.g, expected.g, tolerance) << "at " << at.x << ", " << at.y;
        EXPECT_NEAR(c.b, expected.b, tolerance) << "at " << at.x << ", " << at.y;
    }

    // Declared before runtime_, so it is destroyed after it even where TearDown has not reset
    // them: members go in reverse order, and the renderer needs its window until the end.
    std::shared_ptr<Window> window_;
    std::unique_ptr<Runtime> runtime_;
    GLRenderer* renderer_ = nullptr;
};
}  // namespace

TEST_P(GLRenderTest, RedBoxWhiteTextAndSkyWhereTheyBelong) {
    Camera* cam = nullptr;
    Text* label = nullptr;
    // The lambda fills in the test's local pointers by reference. It has run by the time
    // BuildScene returns, and other tests use their pointers right after the call.
    runtime_->BuildScene("basic", [&] {
        cam = AddCamera({0, 0, -10});
        AddMesh(MeshKind::Box, {-3, 0, 0}, Color::red());
        GameObject* canvas = AddCanvas();
        label = AddWidget<Text>(canvas, {80, 60}, {140, 60});
        label->text = "HELLO";
        label->fontSize = 36;
        label->fontStyle = FontStyle::Bold;
        label->alignment = TextAnchor::MiddleCenter;
        label->color = Color::white();
    });
    const PixelImage img = Frame();
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);

    // The middle of the box's near face: centre z = 0 less half the depth of 2.
    ExpectColor(img, PixelOf(*cam, {-3, 0, -1}), Color::red());
    ExpectColor(img, {5, 5}, kSky);
    ExpectColor(img, {kWidth - 5, kHeight - 5}, kSky);
    // The middle of the view lies in the gap between the box, which ends at x = -2, and the label
    // on the right, so neither may reach it.
    ExpectColor(img, PixelOf(*cam, {0, 0, 0}), kSky);

    // The text: white ink inside its rectangle, nothing but sky around it.
    const Rect box = label->rectTransform()->ScreenBounds();
    int white = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Color c = img.At(x, y);
            // Half a pixel is added to test the pixel's centre, not its corner, against the
            // rectangle.
            const bool inBox = box.Contains({x + 0.5f, y + 0.5f});
            // Counts only pixels that are nearly all ink. Blended over the sky, red is 0.2 + 0.8 *
            // coverage, which passes 0.95 from a coverage of about 0.94, so the soft edges of
            // letters are left out.
            if (inBox && c.r > 0.95f && c.g > 0.95f && c.b > 0.95f) ++white;
            // Only the right half is searched, because the red box on the left also differs from
            // the sky. Green rises from 0.4 towards 1 under white ink, so even a coverage of about
            // 4% is noticed.
            if (!inBox && x > kWidth / 2 && std::fabs(c.g - kSky.g) > 0.02f) ++outside;
        }
    EXPECT_GT(white, 200) << "no white text drawn";
    EXPECT_EQ(outside, 0) << "text drawn outside its rectangle";
}

TEST_P(GLRenderTest, RoundedPanelsAndFilledImages) {
    Image *panel = nullptr, *pie = nullptr, *bar = nullptr;
    const Color green{0.1f, 0.8f, 0.2f}, orange{1, 0.5f, 0};
    runtime_->BuildScene("ui", [&] {
        AddCamera({0, 0, -10});
        GameObject* canvas = AddCanvas();
        panel = AddWidget<Image>(canvas, {-80, 40}, {120, 80});
        panel->sprite = "rounded";
        panel->color = green;
        pie = AddWidget<Image>(canvas, {80, 40}, {80, 80});
        pie->color = orange;
        pie->type = ImageType::Filled;
        pie->fillMethod = FillMethod::Radial360;
        pie->fillOrigin = 0;  // from the bottom, clockwise: the left half first
        pie->fillAmount = 0.5f;
        bar = AddWidget<Image>(canvas, {0, -70}, {200, 30});
        bar->color = orange;
        bar->type = ImageType::Filled;
        bar->fillMethod = FillMethod::Horizontal;
        bar->fillAmount = 0.25f;
    });
    const PixelImage img = Frame();
    const Rect p = panel->rectTransform()->ScreenBounds();
    ExpectColor(img, p.center(), green);
    ExpectColor(img, {p.xMin() + 1, p.yMin() + 1}, kSky);              // the corner is cut away
    ExpectColor(img, {p.xMin() + 2, p.center().y}, green);             // the straight edge is not
    ExpectColor(img, {p.center().x, p.yMax() - 2}, green);

    const Rect q = pie->rectTransform()->ScreenBounds();
    // The pie is 80 wide, so 20 to either side of the centre is halfway to its edge, well away
    // from the boundary between the filled and empty halves.
    ExpectColor(img, {q.center().x - 20, q.center().y}, orange);
    ExpectColor(img, {q.center().x + 20, q.center().y}, kSky);
    // Only the direction changes, so the filled half must swap sides in the next frame. The first
    // image is a separate copy and still serves the bar's checks below.
    pie->fillClockwise = false;
    const PixelImage mirrored = Frame();
    ExpectColor(mirrored, {q.center().x - 20, q.center().y}, kSky);
    ExpectColor(mirrored, {q.center().x + 20, q.center().y}, orange);

    const Rect b = bar->rectTransform()->ScreenBounds();
    // A quarter of the bar's 200 is 50. The first sample is 20 in from the left and so filled; the
    // second, at 100, is past the fill.
    ExpectColor(img, {b.xMin() + b.width * 0.1f, b.center().y}, orange);
    ExpectColor(img, {b.xMin() + b.width * 0.5f, b.center().y}, kSky);
}

TEST_P(GLRenderTest, SpriteFilesKeepTheirOrientation) {
    // 2 x 2: red, blue on top; green, white below.
    PixelImage sprite;
    sprite.width = sprite.height = 2;
    // RGBA bytes, row by row from the top. The four colours differ so that any flip shows: upside
    // down would swap red with green, and mirrored would swap red with blue.
    sprite.rgba = {255, 0, 0, 255, 0, 0, 255, 255, 0, 255, 0, 255, 255, 255, 255, 255};
    const std::string folder = testing::TempDir();
    const std::string name = ScratchName("render_quadrants");
    ASSERT_TRUE(PngWriter::Write(folder + "/" + name, sprite, true));
    // The content root is shared by the whole process, so it is kept here and put back at the end.
    // The ASSERT on writing the file comes before the change, so a failure there leaves the root
    // as it was.
    const std::string previousRoot = SpriteRegistry::contentRoot();
    SpriteRegistry::SetContentRoot(folder);
    Image* image = nullptr;
    runtime_->BuildScene("sprite", [&] {
        AddCamera({0, 0, -10});
        image = AddWidget<Image>(AddCanvas(), {0, 0}, {160, 160});
        image->sprite = name;
    });
    const PixelImage img = Frame();
    const Rect r = image->rectTransform()->ScreenBounds();
    // Fractions of the drawn rectangle, measured from its top left. Each texel covers 80 x 80
    // pixels, so 0.25 and 0.75 hit texel centres, where smoothing between neighbours does not mix
    // in another colour.
    auto at = [&](float fx, float fy) { return Vector2{r.xMin() + r.width * fx, r.yMin() + r.height * fy}; };
    ExpectColor(img, at(0.25f, 0.25f), Color::red(), 0.02f);
    ExpectColor(img, at(0.75f, 0.25f), {0, 0, 1}, 0.02f);
    ExpectColor(img, at(0.25f, 0.75f), Color::green(), 0.02f);
    ExpectColor(img, at(0.75f, 0.75f), Color::white(), 0.02f);
    std::remove((folder + "/" + name).c_str());
    SpriteRegistry::SetContentRoot(previousRoot);
}

TEST_P(GLRenderTest, TransparentMaterialsBlendOverWhatIsBehind) {
    Camera* cam = nullptr;
    MeshRenderer* glass = nullptr;
    runtime_->BuildScene("glass", [&] {
        cam = AddCamera({0, 0, -10});
        // Added first, drawn last: transparent meshes wait for the opaque ones.
        glass = AddMesh(MeshKind::Box, {0, 0, -2}, {1, 1, 1, 0.5f}, {2, 2, 0.5f});
        AddMesh(MeshKind::Box, {0, 0, 2}, Color::red(), {6, 6, 1});
    });
    // A point on the camera's axis just before the glass, so its pixel looks through both boxes.
    const Vector2 centre = PixelOf(*cam, {0, 0, -3});
    // Half white over red gives (1, 0.5, 0.5). The glass must blend once only: if its back face
    // were blended as well, green and blue would come out at 0.75.
    ExpectColor(Frame(), centre, {1, 0.5f, 0.5f}, 2 / 255.0f);
    glass->material.color.a = 1;
    glass->material.transparent = true;  // flagged transparent yet opaque: still covers fully
    ExpectColor(Frame(), centre, Color::white());
}

TEST_P(GLRenderTest, TerrainDrawsItsHeightBands) {
    Camera* cam = nullptr;
    TerrainRenderer* ground = nullptr;
    runtime_->BuildScene("terrain", [&] {
        cam = AddCamera({0, 30, 0});
        cam->transform->rotation(Quat::Euler(90, 0, 0));  // looking straight down
        ground = GameObject::Create("Ground")->AddComponent<TerrainRenderer>();
        ground->resolution = 3;
        ground->size = 100;
        ground->heightScale = 10;
        // One height for each of the 3 x 3 grid points, as a fraction of heightScale: 0.3 * 10
        // puts the ground at y = 3, the height sampled below.
        ground->heights = {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f};
    });
    ExpectColor(Frame(), PixelOf(*cam, {0, 3, 0}), ground->grassColor);
    ground->heights.assign(9, 0.9f);
    // The heights were changed in place, so the terrain is rebuilt before the next frame. At 0.9
    // the ground rises to y = 9 and passes from the grass band to the snow band.
    ground->Rebuild();
    ExpectColor(Frame(), PixelOf(*cam, {0, 9, 0}), ground->snowColor);
}

// A large terrain is drawn chunk by chunk, each culled on its own where its
// object puts it: from a low corner of a terrain moved far from the origin
// and stretched, the ground is there near, halfway and far across it, and
// nothing is drawn beyond it.
TEST_P(GLRenderTest, TerrainChunksAreCulledWhereTheTerrainIs) {
    Camera* cam = nullptr;
    TerrainRenderer* ground = nullptr;
    runtime_->BuildScene("terrain", [&] {
        // Stands 20 m and 10 m inside the corner at x = 1450, z = 600.
        cam = AddCamera({1430, 60, 610});
        // The last sample below lies about 2400 m away. A far plane beyond that means sky there
        // comes from the terrain ending, not from clipping.
        cam->farClipPlane = 3000;
        GameObject* go = GameObject::Create("Ground");
        go->transform->position({1050, 0, 1000});
        go->transform->localScale({2, 1, 2});  // 800 m a side: x from 650 to 1450, z from 600 to 1400
        ground = go->AddComponent<TerrainRenderer>();
        ground->resolution = 81;  // 4 x 4 chunks
        ground->size = 400;
        ground->heightScale = 10;
        // The grid needs 81 * 81 values. The y scale is 1, so the ground is flat at y = 3, which
        // is the height of the aim and of the sampled points.
        ground->heights.assign(81 * 81, 0.3f);
        cam->transform->LookAt({900, 3, 1200});
    });
    const PixelImage img = Frame();
    // Along the view: near, halfway, at the aim and close to the far corner,
    // then well beyond the terrain's far edge.
    const Vector3 from{1430, 3, 610}, along{-530, 0, 590};
    // t = 1 is the aim, (900, 3, 1200). t = 1.3 is (741, 3, 1377), still inside the limits of x =
    // 650 and z = 1400.
    for (float t : {0.15f, 0.5f, 1.0f, 1.3f}) ExpectColor(img, PixelOf(*cam, from + along * t), ground->grassColor, 0.02f);
    // t = 3 is (-160, 3, 2380), far outside. The line of sight to it crosses the terrain's edge at
    // about y = 35, well above the ground, so only sky can be seen.
    ExpectColor(img, PixelOf(*cam, from + along * 3.0f), kSky, 0.02f);
}

// Textures are drawn with their mipmaps: a fine black and white check seen
// from far off comes out as its mean, grey, not as one of its colours.
TEST_P(GLRenderTest, DistantTexturesShowTheirMipmapsMean) {
    PixelImage check;
    check.width = check.height = 64;
    check.rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Neighbouring texels alternate between 0 and 255, so the mean is 0.5 while a texel
            // picked alone would be 0.5 away from it, far beyond the tolerance of 0.06.
            const uint8_t v = (x + y) % 2 ? 255 : 0;
            uint8_t* px = &check.rgba[static_cast<std::size_t>(y * 64 + x) * 4];
            px[0] = px[1] = px[2] = v;
            px[3] = 255;
        }
    const std::string folder = testing::TempDir();
    const std::string name = ScratchName("render_check");
    ASSERT_TRUE(PngWriter::Write(folder + "/" + name, check, true));
    const std::string previousRoot = SpriteRegistry::contentRoot();
    SpriteRegistry::SetContentRoot(folder);
    runtime_->BuildScene("check", [&] {
        AddCamera({0, 0, -10});
        // The material's texture is given by file name, found under the content root set above.
        // The box's near face is 66 units from the camera.
        AddMesh(MeshKind::Box, {0, 0, 60}, Color::white(), {8, 8, 8})->material.texture = name;
    });
    const PixelImage img = Frame();
    const Color c = img.At(kWidth / 2, kHeight / 2);
    // Ambient white light: the box's front shows the texture as it is sampled.
    EXPECT_NEAR(c.r, 0.5f, 0.06f);
    EXPECT_NEAR(c.g, 0.5f, 0.06f);
    EXPECT_NEAR(c.b, 0.5f, 0.06f);
    std::remove((folder + "/" + name).c_str());
    SpriteRegistry::SetContentRoot(previousRoot);
}

TEST_P(GLRenderTest, LightingUsesTheTrueNormalOfScaledMeshes) {
    Camera* cam = nullptr;
    Light* sun = nullptr;
    runtime_->BuildScene("light", [&] {
        cam = AddCamera({0, 0, -10});
        sun = GameObject::Create("Sun")->AddComponent<Light>();  // shines along +z, into the view
        sun->color = Color::white();
        sun->intensity = 1;
        // The slope's local normal is (0, 1, -1)/sqrt(2); stretched 3 times
        // in y it leans towards the camera: (0, 1/3, -1) normalised.
        MeshRenderer* wedge = AddMesh(MeshKind::Wedge, {0, 0, 0}, Color::white(), {2, 2, 2});
        wedge->transform->localScale({1, 3, 1});
    });
    // With no ambient light the sun is the only source, so the pixel's brightness is the cosine of
    // its angle to the slope.
    RenderSystem::Get().defaultSettings.ambientLight = Color::black();
    const PixelImage img = Frame();
    // The cosine between (0, 1/3, -1) normalised and the direction to the sun, (0, 0, -1): about
    // 0.949. Leaving the normal unscaled would give 0.707, and scaling it like a position, to (0,
    // 3, -1), would give 0.316, so both mistakes fall far outside the tolerance.
    const float expected = 1.0f / std::sqrt(1.0f + 1.0f / 9.0f);
    const float gray = expected;
    ExpectColor(img, PixelOf(*cam, {0, 0, 0}), {gray, gray, gray}, 4 / 255.0f);

    sun->enabled(false);
    const PixelImage dark = Frame();
    // Black and not sky: the mesh is still drawn and merely receives no light.
    ExpectColor(dark, PixelOf(*cam, {0, 0, 0}), Color::black());
}

TEST_P(GLRenderTest, FogHidesDistantMeshesInItsColour) {
    Camera* cam = nullptr;
    runtime_->BuildScene("fog", [&] {
        cam = AddCamera({0, 0, 0});
        AddMesh(MeshKind::Box, {0, 0, 300}, Color::red(), {60, 60, 60});
    });
    RenderSettings& s = RenderSystem::Get().defaultSettings;
    s.fog = true;
    s.fogColor = {0.9f, 0.1f, 0.9f};
    s.fogStartDistance = 10;
    s.fogEndDistance = 100;
    // The box's near face is at 300 - 30 = 270, past the fog's end at 100, so nothing of the red
    // remains. The fog's colour differs from the sky's, which shows that the box is still drawn
    // there.
    ExpectColor(Frame(), PixelOf(*cam, {0, 0, 270}), s.fogColor);
    s.fogStartDistance = 1000;
    s.fogEndDistance = 2000;
    // The fog now starts at 1000, beyond the face, so the red comes through untouched.
    ExpectColor(Frame(), PixelOf(*cam, {0, 0, 270}), Color::red());
    s.fogMode = FogMode::Exponential;
    s.fogDensity = 0.01f;  // keeps exp(-2.7) of the surface
    // About 0.067. The expected colour is that share of red plus the rest of the fog colour,
    // roughly (0.907, 0.093, 0.840). The linear distances set above play no part in this mode.
    const float keep = std::exp(-0.01f * 270);
    ExpectColor(Frame(), PixelOf(*cam, {0, 0, 270}),
                {keep + (1 - keep) * 0.9f, (1 - keep) * 0.1f, (1 - keep) * 0.9f}, 4 / 255.0f);
}

TEST_P(GLRenderTest, RadialBlurSmearsOutwardOnlyWhileEnabled) {
    Camera* cam = nullptr;
    RadialBlur* blur = nullptr;
    runtime_->BuildScene("blur", [&] {
        cam = AddCamera({0, 0, -10});
        AddMesh(MeshKind::Box, {0, 0, 0}, Color::red(), {4, 4, 2});
        blur = cam->gameObject->AddComponent<RadialBlur>();
        blur->strength = 1;
        // Starts disabled to give a sharp frame to compare with.
        blur->enabled(false);
    });
    const PixelImage sharp = Frame();
    const Vector2 edge = PixelOf(*cam, {2, 0, -1});
    // Six pixels to the right of the box's edge: sky when sharp, yet near enough for the blur to
    // carry red there.
    const Vector2 beyond{edge.x + 6, edge.y};
    ExpectColor(sharp, beyond, kSky);
    blur->enabled(true);
    const PixelImage blurred = Frame();
    EXPECT_GT(blurred.At(static_cast<int>(beyond.x), static_cast<int>(beyond.y)).r, kSky.r + 0.1f);
    ExpectColor(blurred, PixelOf(*cam, {0, 0, -1}), Color::red());  // the centre stays put
    blur->enabled(false);
    // Compares whole images byte for byte, so the blur may leave nothing behind once it is
    // switched off.
    EXPECT_EQ(Frame().rgba, sharp.rgba);
}

TEST_P(GLRenderTest, ACameraAddedLaterAndClearingToItsColour) {
    runtime_->BuildScene("late", [&] { AddCamera({0, 0, -10}); });
    ExpectColor(Frame(), {kWidth / 2, kHeight / 2}, kSky);
    Camera* second = AddCamera({0, 0, -10});
    // The higher depth makes this camera draw after the first, so its clear colour covers the
    // first one's sky.
    second->depth = 1;
    second->clearFlags = CameraClearFlags::SolidColor;
    second->backgroundColor = {0.5f, 0.25f, 0};
    ExpectColor(Frame(), {kWidth / 2, kHeight / 2}, second->backgroundColor);
    // Deactivating the object takes its camera out of the next frame, and the first camera's sky
    // shows again.
    second->gameObject->SetActive(false);
    ExpectColor(Frame(), {kWidth / 2, kHeight / 2}, kSky);
}

TEST_P(GLRenderTest, ScreenshotHoldsTheFrameJustRendered) {
    runtime_->BuildScene("shot", [&] {
        AddCamera({0, 0, -10});
        AddMesh(MeshKind::Sphere, {0, 0, 0}, {1, 1, 0});
    });
    const PixelImage img = Frame();
    renderer_->Present();  // swapping does not lose the frame
    const std::string path = testing::TempDir() + ScratchName("render_screenshot");
    ASSERT_TRUE(renderer_->SaveScreenshot(path));
    std::ifstream f(path, std::ios::binary);
    // The braces keep this from being read as a function declaration.
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    PixelImage back;
    std::string error;
    ASSERT_TRUE(PngReader::Decode(bytes.data(), bytes.size(), back, error)) << error;
    ASSERT_EQ(back.width, img.width);
    ASSERT_EQ(back.height, img.height);
    // Every fourth byte is alpha and is skipped, so only the colours must survive the round trip.
    // The ASSERT stops at the first difference instead of reporting up to 230400 of them.
    for (std::size_t i = 0; i < img.rgba.size(); ++i)
        if (i % 4 != 3) {
            ASSERT_EQ(back.rgba[i], img.rgba[i]) << "byte " << i;
        }
    std::remove(path.c_str());
    // A path that cannot be written must be reported by returning false.
    EXPECT_FALSE(renderer_->SaveScreenshot("/nonexistent-dir/shot.png"));
}

// The player may keep the game running behind other windows; minimised it always stops.
TEST_P(GLRenderTest, TheWindowPausesOnFocusLossOnlyWhenAskedAndAlwaysWhenMinimised) {
    // Hands the window a made-up SDL event directly, so the test does not depend on how a window
    // manager treats a hidden window. The ASSERT inside leaves only this lambda, not the test.
    auto event = [&](Uint8 kind) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window_->windowId();
        e.window.event = kind;
        ASSERT_TRUE(window_->HandleEvent(e));
    };
    EXPECT_FALSE(window_->ShouldPause(true));
    event(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(window_->ShouldPause(true));
    EXPECT_FALSE(window_->ShouldPause(false));
    event(SDL_WINDOWEVENT_MINIMIZED);
    // Asked with false, so the lost focus does not count and the answer comes from being minimised
    // alone.
    EXPECT_TRUE(window_->ShouldPause(false));
    event(SDL_WINDOWEVENT_RESTORED);
    // Both states have to be undone: restoring ends the minimised state, and regaining focus ends
    // the loss from the first event.
    event(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(window_->ShouldPause(true));
}

// The parameter is o.gles in SetUp. The last argument names the runs, so they appear with the
// suffix /GL33 or /GLES3 instead of an index.
INSTANTIATE_TEST_SUITE_P(Contexts, GLRenderTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "GLES3" : "GL33"; });

/*
 * Checks how cameras, lights, mesh renderers and environments come and go in RenderSystem, how a
 * camera projects points, and how component fields are found and read by name. The tests that need
 * objects create a Runtime, fill a scene inside BuildScene and then ask the shared
 * RenderSystem::Get() or the components themselves. Several change a component or object and ask
 * again, since the answers have to follow enabling, activation and destruction. Destroyed objects
 * are checked after one more frame has run.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RadialBlur.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TerrainRenderer.h"

namespace {
Camera* AddCamera(const char* name, float depth, const char* tag = "Untagged") {
    GameObject* go = GameObject::Create(name);
    go->tag = tag;
    Camera* c = go->AddComponent<Camera>();
    // The depth is set after the component is added, so the choice of active camera has to use the
    // depth at the time of asking.
    c->depth = depth;
    return c;
}
}  // namespace

TEST(RenderSystem, TheEnabledCameraWithTheHighestDepthDraws) {
    Runtime rt;
    Camera *low = nullptr, *high = nullptr;
    rt.BuildScene("cameras", [&] {
        // The lower camera carries the MainCamera tag to show that depth, not the tag, decides
        // which one draws.
        low = AddCamera("Low", -1, "MainCamera");
        high = AddCamera("High", 5);
    });
    RenderSystem& rs = RenderSystem::Get();
    EXPECT_EQ(rs.activeCamera(), high);

    high->enabled(false);
    EXPECT_EQ(rs.activeCamera(), low);
    high->enabled(true);
    // The component is still enabled here, so this covers the other way to drop out: an inactive
    // object.
    high->gameObject->SetActive(false);
    EXPECT_EQ(rs.activeCamera(), low);
    high->gameObject->SetActive(true);

    // A camera added while the game runs takes over at once.
    Camera* late = AddCamera("Late", 10);
    EXPECT_EQ(rs.activeCamera(), late);
    Destroy(late->gameObject);
    // Destroy takes effect during a frame, so one has to run before the camera is gone for
    // certain.
    rt.RunFrames(1);
    EXPECT_EQ(rs.activeCamera(), high);

    // Ties go to the camera enabled last.
    Camera* twin = AddCamera("Twin", 5);
    EXPECT_EQ(rs.activeCamera(), twin);
}

TEST(RenderSystem, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Runtime rt;
    Camera *untagged = nullptr, *first = nullptr, *second = nullptr;
    rt.BuildScene("main", [&] {
        // Made first and with the same depth as the others, so main() would return it if the tag
        // were ignored.
        untagged = AddCamera("Plain", 0);
        first = AddCamera("First", 0, "MainCamera");
        second = AddCamera("Second", 0, "MainCamera");
    });
    EXPECT_EQ(Camera::main(), first);
    first->enabled(false);
    EXPECT_EQ(Camera::main(), second);
    // The one enabled camera left has no tag, and main() gives null instead of falling back to it.
    second->gameObject->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)untagged;
}

TEST(RenderSystem, ListsFollowEnablingActivationAndDestruction) {
    Runtime rt;
    MeshRenderer *a = nullptr, *b = nullptr, *c = nullptr;
    GameObject* parent = nullptr;
    rt.BuildScene("lists", [&] {
        parent = GameObject::Create("Parent");
        // A sits below Parent, so it must leave the list when its parent is turned off, although
        // nothing on A itself changes.
        a = GameObject::Create("A", parent->transform)->AddComponent<MeshRenderer>();
        b = GameObject::Create("B")->AddComponent<MeshRenderer>();
        c = GameObject::Create("C")->AddComponent<MeshRenderer>();
    });
    // Held by reference, so the checks below see each change without fetching the list again.
    auto& list = RenderSystem::Get().registry().meshRenderers;
    // Compares pointers without following them, so it doesn't need the renderer to be alive.
    auto has = [&](MeshRenderer* r) { return std::find(list.begin(), list.end(), r) != list.end(); };
    EXPECT_EQ(list.size(), 3u);
    parent->SetActive(false);
    EXPECT_FALSE(has(a));
    b->enabled(false);
    EXPECT_FALSE(has(b));
    EXPECT_TRUE(has(c));
    Destroy(c->gameObject);
    rt.RunFrames(1);
    EXPECT_TRUE(list.empty());
    parent->SetActive(true);
    b->enabled(true);
    EXPECT_TRUE(has(a) && has(b));
    EXPECT_EQ(list.size(), 2u);

    // An instantiated copy is a new entry, not a second claim on the original's slot.
    GameObject* copy = GameObject::Create("Copy");
    // Copying b copies its fields, including whatever it keeps about its own place in the list.
    // The copy must register itself, and disabling b afterwards must remove b's entry and not the
    // copy's.
    copy->AttachComponent(std::make_unique<MeshRenderer>(*b));
    EXPECT_EQ(list.size(), 3u);
    b->enabled(false);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(has(copy->GetComponent<MeshRenderer>()));
}

TEST(RenderSystem, SettingsComeFromTheLastEnabledEnvironment) {
    Runtime rt;
    RenderEnvironment *day = nullptr, *night = nullptr;
    Light *sun = nullptr, *moon = nullptr;
    rt.BuildScene("env", [&] {
        day = GameObject::Create("Day")->AddComponent<RenderEnvironment>();
        day->settings.fogEndDistance = 500;
        night = GameObject::Create("Night")->AddComponent<RenderEnvironment>();
        night->settings.fogEndDistance = 100;
        sun = GameObject::Create("Sun")->AddComponent<Light>();
        moon = GameObject::Create("Moon")->AddComponent<Light>();
    });
    RenderSystem& rs = RenderSystem::Get();
    EXPECT_FLOAT_EQ(rs.settings().fogEndDistance, 100);
    // With night out, the settings go back to the environment enabled before it, so the 100 was
    // not copied over the 500.
    night->enabled(false);
    EXPECT_FLOAT_EQ(rs.settings().fogEndDistance, 500);
    day->gameObject->SetActive(false);
    // With no environment left, the system's own defaults apply.
    rs.defaultSettings.fogEndDistance = 42;
    EXPECT_FLOAT_EQ(rs.settings().fogEndDistance, 42);

    // Lights follow the opposite rule to environments: the first enabled one wins, and moon takes
    // over when sun is off.
    EXPECT_EQ(rs.activeLight(), sun);
    sun->enabled(false);
    EXPECT_EQ(rs.activeLight(), moon);
    // The light shines along its object's forward axis.
    moon->transform->rotation(Quat::Euler(90, 0, 0));
    EXPECT_NEAR(moon->direction().y, -1, 1e-5f);
}

TEST(Camera, ProjectsInTheLeftHandedYUpWorld) {
    Runtime rt;
    Camera* cam = nullptr;
    rt.BuildScene("proj", [&] { cam = AddCamera("Cam", 0); });
    // From z = -10 the camera looks along +z, so a point at z = 5 has depth 15: the distance along
    // the view axis, not the straight line to the point.
    cam->transform->position({0, 0, -10});
    // sx, sy: 0 centred, 1 right of / above the centre, -1 left of / below it.
    auto check = [&](Vector3 p, int sx, int sy, float depth) {
        const Vector3 v = cam->WorldToViewportPoint(p, 16.0f / 9.0f);
        if (sx == 0) {
            EXPECT_NEAR(v.x, 0.5f, 1e-5f);
        } else {
            // Compares two truth values: the point must be right of the centre exactly when sx is
            // positive.
            EXPECT_EQ(v.x > 0.5f, sx > 0) << "x of " << p.x;
        }
        if (sy == 0) {
            EXPECT_NEAR(v.y, 0.5f, 1e-5f);
        } else {
            EXPECT_EQ(v.y > 0.5f, sy > 0) << "y of " << p.y;
        }
        EXPECT_NEAR(v.z, depth, 1e-4f);
    };
    check({0, 0, 0}, 0, 0, 10);
    check({3, 0, 0}, 1, 0, 10);   // +x is to the right
    check({0, 3, 0}, 0, 1, 10);   // +y is up
    check({-3, -3, 5}, -1, -1, 15);
    // Turned 90 degrees about y, the camera looks along +x; +z is then to its left.
    cam->transform->rotation(Quat::Euler(0, 90, 0));
    check({5, 0, -10}, 0, 0, 5);
    // The point is 5 ahead along +x and 2 towards +z, which is the left side after the turn.
    check({5, 0, -8}, -1, 0, 5);

    // A point at the edge of the vertical field of view lands on the top edge.
    cam->transform->rotation(Quat::identity);
    cam->fieldOfView = 90;
    // Half of 90 degrees is 45, whose tangent is 1, so at distance 10 the top edge is at height
    // 10, which is 1 in viewport terms.
    EXPECT_NEAR(cam->WorldToViewportPoint({0, 10, 0}, 1).y, 1, 1e-4f);
    cam->fieldOfView = -5;  // clamped, still a usable projection
    EXPECT_TRUE(std::isfinite(cam->WorldToViewportPoint({1, 1, 0}, 1).x));
}

// Scene files address fields by these strings, so renaming a field or type in its registration
// breaks existing scenes and fails here.
TEST(RenderComponents, SceneFilesReachTheirFieldsByName) {
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    const Case cases[] = {
        {"Camera", {"enabled", "fieldOfView", "nearClipPlane", "farClipPlane", "depth", "backgroundColor", "clearFlags"}},
        {"MeshRenderer", {"enabled", "mesh", "size", "radius", "tubeRadius", "height", "segments", "rings", "material"}},
        {"TerrainRenderer", {"enabled", "size", "resolution", "heightScale", "seed", "heights", "material"}},
        {"Light", {"enabled", "color", "intensity"}},
        {"RenderEnvironment", {"enabled", "settings"}},
        {"RadialBlur", {"enabled", "strength", "center"}},
    };
    for (const Case& c : cases) {
        const ComponentType* type = TypeRegistry::Find(c.type);
        // Stops the test if the type is unknown, because the next line goes through the pointer.
        ASSERT_NE(type, nullptr) << c.type;
        for (const char* f : c.fields) EXPECT_NE(type->FindField(f), nullptr) << c.type << "." << f;
    }
}

TEST(RenderComponents, FieldValuesReadFromJson) {
    // Collects error messages so the test can count them. DeferRef does nothing, as none of the
    // fields read here refers to another object.
    struct Reader : FieldReader {
        std::vector<std::string> failures;
        void Fail(const std::string& m) override { failures.push_back(m); }
        void DeferRef(const Json&, Binder) override {}
    };
    Runtime rt;
    MeshRenderer* r = nullptr;
    RadialBlur* blur = nullptr;
    rt.BuildScene("json", [&] {
        GameObject* go = GameObject::Create("Ring");
        r = go->AddComponent<MeshRenderer>();
        blur = go->AddComponent<RadialBlur>();
    });
    const ComponentType* mr = TypeRegistry::Find("MeshRenderer");
    Reader reader;
    mr->FindField("mesh")->read(r, "torus", reader);
    mr->FindField("material")->read(r, Json::parse(R"({"color": "#ff8000", "transparent": true})"), reader);
    mr->FindField("enabled")->read(r, false, reader);
    EXPECT_TRUE(reader.failures.empty());
    EXPECT_EQ(r->mesh, MeshKind::Torus);
    // The middle byte of #ff8000 is 0x80, or 128, so green is 128 / 255, about 0.502.
    EXPECT_NEAR(r->material.color.g, 128 / 255.0f, 1e-3f);
    EXPECT_TRUE(r->material.transparent);
    EXPECT_FALSE(r->enabled());

    // An unknown shape name must report one failure and leave the field at its earlier value, here
    // Torus.
    mr->FindField("mesh")->read(r, "dodecahedron", reader);
    ASSERT_EQ(reader.failures.size(), 1u);
    EXPECT_EQ(r->mesh, MeshKind::Torus);

    // The same field name on another component type has to reach that type's own switch.
    TypeRegistry::Find("RadialBlur")->FindField("enabled")->read(blur, false, reader);
    EXPECT_FALSE(blur->enabled());
}

TEST(RenderSystem, HeadlessRendersNothingAndHasNoFrame) {
    Runtime rt;
    rt.BuildScene("headless", [&] {
        AddCamera("Cam", 0);
        GameObject::Create("Box")->AddComponent<MeshRenderer>();
        GameObject::Create("Ground")->AddComponent<TerrainRenderer>();
    });
    // Three frames give drawing every chance to happen before the checks that nothing was
    // rendered.
    rt.RunFrames(3);
    RenderSystem& rs = RenderSystem::Get();
    PixelImage image;
    // With no frame there is nothing to read, so both calls must report failure through their
    // result.
    EXPECT_FALSE(rs.renderer().ReadPixels(image));
    EXPECT_FALSE(rs.renderer().SaveScreenshot(testing::TempDir() + "never.png"));
    EXPECT_EQ(rs.renderer().width(), 0);
    // Nothing was built for drawing: headless runs pay no mesh cost.
    EXPECT_EQ(rs.meshes().size(), 1u);
}

/*
 * Finds the registered Transform type and reads and writes a child's values through its named
 * fields, checking that position and rotation are in world space while the local fields are
 * relative to the parent.
 */
#include "tests/scene_io/SceneIoTest.h"

TEST_F(SceneIoTest, TransformValuesAreReachableByName) {
    const ComponentType* type = TypeRegistry::Find("Transform");
    ASSERT_NE(type, nullptr);
    GameObject* child = nullptr;
    rt.BuildScene("test", [&] {
        GameObject* parent = GameObject::Create("Parent");
        parent->transform->localPosition({1, 0, 0});
        parent->transform->localScale({2, 2, 2});
        child = GameObject::Create("Child", parent->transform);
        child->transform->localPosition({1, 0, 0});
    });
    Transform* t = child->transform;
    auto write = [&](const char* name) { return type->FindField(name)->write(t); };
    // The parent sits at x = 1 with scale 2, so the child's local x of 1 gives 1 + 2 * 1 = 3.
    EXPECT_EQ(write("position"), Json::parse("[3.0, 0.0, 0.0]"));
    EXPECT_EQ(write("localPosition"), Json::parse("[1.0, 0.0, 0.0]"));
    EXPECT_EQ(write("localScale"), Json::parse("[1.0, 1.0, 1.0]"));

    // Keeps the last failure message, and ignores references because the fields read here hold
    // none.
    struct Reader : FieldReader {
        std::string failure;
        void Fail(const std::string& m) override { failure = m; }
        void DeferRef(const Json&, Binder) override {}
    } reader;
    type->FindField("position")->read(t, Json::parse("[5, 0, 0]"), reader);
    // World x = 5 is taken back through the parent: (5 - 1) / 2 = 2.
    EXPECT_EQ(t->localPosition(), Vector3(2, 0, 0));
    type->FindField("rotation")->read(t, Json::parse("[0, 90, 0]"), reader);
    EXPECT_NEAR(t->eulerAngles().y, 90, 1e-3f);
    EXPECT_NEAR(write("rotation")[1].get<float>(), 90, 1e-3f);
    EXPECT_TRUE(reader.failure.empty());
    type->FindField("localScale")->read(t, Json::parse("\"big\""), reader);
    EXPECT_EQ(reader.failure, "expected [x, y, z]");
}

// An object's path from its scene root, built fresh or written over a string
// that held another path, and after the object moves.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

TEST(GameObjectPath, NamesEachParentFromTheRootDown) {
    Runtime rt;
    GameObject *canvas = nullptr, *panel = nullptr, *ok = nullptr, *other = nullptr;
    rt.BuildScene("paths", [&] {
        canvas = GameObject::Create("Canvas");
        panel = GameObject::Create("Panel", canvas->transform);
        ok = GameObject::Create("OK", panel->transform);
        other = GameObject::Create("A much longer name than the others");
    });
    EXPECT_EQ(canvas->Path(), "Canvas");
    EXPECT_EQ(ok->Path(), "Canvas/Panel/OK");

    std::string written = "left over from a path far longer than the next one";
    ok->WritePath(written);
    EXPECT_EQ(written, "Canvas/Panel/OK");
    canvas->WritePath(written);
    EXPECT_EQ(written, "Canvas");
    other->WritePath(written);
    EXPECT_EQ(written, "A much longer name than the others");

    ok->transform->SetParent(other->transform);
    ok->WritePath(written);
    EXPECT_EQ(written, "A much longer name than the others/OK");
    EXPECT_EQ(ok->Path(), written);
}

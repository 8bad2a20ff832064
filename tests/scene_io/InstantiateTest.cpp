/*
 * Checks what Instantiate makes of a small object tree built at run time. The template mixes
 * references that stay within the tree with ones that leave it, so a copy shows which are
 * redirected to its own objects and which still point at the shared outside object. Other tests
 * reuse the tree to follow lifecycle hooks, active flags and placement, and a separate object
 * shows what happens to component types that can't be copied.
 */
#include "tests/scene_io/SceneIoTest.h"

#include <gmock/gmock.h>

#include "engine/scene_io/Instantiate.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {
// Plain pointers into the scene, which the struct doesn't own. outside is a root of its own and
// not part of what gets copied.
struct Template {
    GameObject* root;
    GameObject* child;
    GameObject* outside;
};

// Template (probe, panel) with Child (probe, counter), and Outside (probe).
Template BuildTemplate(Runtime& rt) {
    Template t{};
    // The callback has to run before BuildScene returns, because it fills t by reference and t is
    // returned right after.
    rt.BuildScene("test", [&] {
        t.outside = GameObject::Create("Outside");
        t.outside->AddComponent<SioProbe>();
        t.root = GameObject::Create("Template");
        t.root->tag = "Player";
        t.root->layer = 5;
        t.root->transform->localPosition({1, 2, 3});
        t.child = GameObject::Create("Child", t.root->transform);
        t.child->transform->localPosition({0, 4, 0});
        auto* counter = t.child->AddComponent<SioCounter>();
        counter->total = 11;

        auto* p = t.root->AddComponent<SioProbe>();
        p->count = 3;
        p->label = "copied";
        p->target = t.child;
        p->peer = t.outside->GetComponent<SioProbe>();
        p->anchor = t.child->transform;
        p->items = {t.child, t.outside};
        p->links = {{0.5f, t.child}, {1.5f, t.outside}};

        auto* c = t.child->AddComponent<SioProbe>();
        // Points back up at the parent's probe, so the references form a loop: root to child
        // through target, child to root through peer. Whichever of the two is copied first, its
        // reference is met before the other's copy is filled in.
        c->peer = p;
        c->target = t.outside;

        auto* panel = t.root->AddComponent<SioPanel>();
        ButtonBinding b;
        b.target = t.child;
        b.component = "SioCounter";
        b.op = "Pick";
        // The binding names the child twice, as target and as argument. The one in arg sits inside
        // a variant and has to be redirected as well.
        b.arg.value = Ref<GameObject>(t.child);
        panel->onClick.push_back(b);
    });
    return t;
}
}  // namespace

TEST_F(SceneIoTest, CopyPointsInsideItselfAndKeepsOutsideReferences) {
    Template t = BuildTemplate(rt);
    GameObject* copy = Instantiate(t.root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Template(Clone)");
    EXPECT_EQ(copy->tag, "Player");
    EXPECT_EQ(copy->layer, 5);
    ASSERT_EQ(copy->transform->childCount(), 1);
    GameObject* child = copy->transform->GetChild(0)->gameObject;
    EXPECT_EQ(child->name, "Child");
    EXPECT_EQ(child->GetComponent<SioCounter>()->total, 11);

    auto* p = copy->GetComponent<SioProbe>();
    auto* original = t.root->GetComponent<SioProbe>();
    ASSERT_TRUE(p && p != original);
    EXPECT_EQ(p->count, 3);
    EXPECT_EQ(p->label, "copied");
    EXPECT_EQ(p->target.get(), child);
    EXPECT_EQ(p->anchor.get(), child->transform);
    EXPECT_EQ(p->peer.get(), t.outside->GetComponent<SioProbe>());
    // In one list the first entry is redirected and the second kept: {t.child, t.outside} becomes
    // {child, t.outside}, in the same order.
    EXPECT_THAT(p->items, ElementsAre(Ref<GameObject>(child), Ref<GameObject>(t.outside)));
    ASSERT_EQ(p->links.size(), 2u);
    EXPECT_EQ(p->links[0].to.get(), child);
    EXPECT_FLOAT_EQ(p->links[0].weight, 0.5f);
    EXPECT_EQ(p->links[1].to.get(), t.outside);
    EXPECT_EQ(child->GetComponent<SioProbe>()->peer.get(), p);
    EXPECT_EQ(child->GetComponent<SioProbe>()->target.get(), t.outside);

    const ButtonBinding& b = copy->GetComponent<SioPanel>()->onClick.at(0);
    EXPECT_EQ(b.target.get(), child);
    EXPECT_EQ(std::get<Ref<GameObject>>(b.arg.value).get(), child);

    // The original is untouched.
    EXPECT_EQ(original->target.get(), t.child);
    EXPECT_EQ(t.child->GetComponent<SioProbe>()->peer.get(), original);
}

TEST_F(SceneIoTest, CopyRunsItsOwnLifecycle) {
    Template t = BuildTemplate(rt);
    rt.RunFrames(2);
    ASSERT_EQ(t.root->GetComponent<SioProbe>()->updates, 2);
    hooks.clear();

    GameObject* copy = Instantiate(t.root);
    // The copy's component was awake, enabled and started in the original;
    // none of that may carry over.
    EXPECT_THAT(hooks, ElementsAre("Template(Clone).Awake", "Template(Clone).OnEnable", "Child.Awake", "Child.OnEnable"));
    // Awake and OnEnable already ran inside Instantiate; Start waits for the next frame.
    rt.RunFrames(1);
    EXPECT_THAT(hooks, ElementsAre("Template(Clone).Awake", "Template(Clone).OnEnable", "Child.Awake", "Child.OnEnable",
                                   "Template(Clone).Start", "Child.Start"));
    EXPECT_EQ(copy->GetComponent<SioProbe>()->updates, 3);  // copied 2, then its own first update
    EXPECT_EQ(t.root->GetComponent<SioProbe>()->updates, 3);

    hooks.clear();
    copy->SetActive(false);
    EXPECT_THAT(hooks, ElementsAre("Template(Clone).OnDisable", "Child.OnDisable"));
}

TEST_F(SceneIoTest, CopyFollowsActiveSelfFlags) {
    Template t = BuildTemplate(rt);
    t.child->SetActive(false);
    // Drops whatever building the tree and switching the child off have logged, so the list below
    // holds only the copy's hooks.
    hooks.clear();
    GameObject* copy = Instantiate(t.root);
    GameObject* child = copy->transform->GetChild(0)->gameObject;
    EXPECT_FALSE(child->activeSelf());
    EXPECT_THAT(hooks, ElementsAre("Template(Clone).Awake", "Template(Clone).OnEnable"));

    t.root->SetActive(false);
    hooks.clear();
    GameObject* dormant = Instantiate(t.root);
    EXPECT_FALSE(dormant->activeSelf());
    EXPECT_TRUE(hooks.empty());
    // Only the root's hooks appear on waking. The child was switched off earlier in this test and
    // its own flag was copied, so it stays inactive under an active parent.
    dormant->SetActive(true);
    EXPECT_THAT(hooks, ElementsAre("Template(Clone).Awake", "Template(Clone).OnEnable"));
}

TEST_F(SceneIoTest, CopyIsPlacedLikeTheOriginal) {
    Template t = BuildTemplate(rt);
    GameObject* holder = nullptr;
    rt.BuildScene("more", [&] {
        holder = GameObject::Create("Holder");
        holder->transform->localPosition({100, 0, 0});
    });

    // Below a parent: the original's local pose.
    GameObject* local = Instantiate(t.child, holder->transform);
    EXPECT_EQ(local->transform->parent(), holder->transform);
    EXPECT_EQ(local->transform->localPosition(), Vector3(0, 4, 0));
    // As a root: the original's world pose.
    GameObject* world = Instantiate(t.child);
    EXPECT_EQ(world->transform->parent(), nullptr);
    // The template sits at (1, 2, 3) and the child at (0, 4, 0) below it, with no rotation or
    // scale set, so the world position is (1, 6, 3).
    EXPECT_EQ(world->transform->position(), Vector3(1, 6, 3));
    // At a given pose.
    GameObject* placed = Instantiate(t.child, Vector3(7, 8, 9), Quat::Euler(0, 90, 0), holder->transform);
    EXPECT_EQ(placed->transform->parent(), holder->transform);
    EXPECT_NEAR(Vec3::Distance(placed->transform->position(), Vector3(7, 8, 9)), 0, 1e-5f);
    EXPECT_NEAR(placed->transform->eulerAngles().y, 90, 1e-3f);
}

TEST_F(SceneIoTest, ComponentCopyReturnsTheCopiesComponent) {
    Template t = BuildTemplate(rt);
    auto* counter = t.child->GetComponent<SioCounter>();
    // The component overload copies the whole object, hence the (Clone) name, and returns the
    // copy's counterpart of the component passed in.
    SioCounter* copy = Instantiate(counter);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, counter);
    EXPECT_EQ(copy->gameObject->name, "Child(Clone)");
    EXPECT_EQ(copy->total, 11);
}

TEST_F(SceneIoTest, UncopyableComponentsAreSkippedWithAnError) {
    GameObject* original = nullptr;
    rt.BuildScene("test", [&] {
        original = GameObject::Create("Mixed");
        // The two components that can't be copied are added before the probe, so finding the probe
        // on the copy shows that copying goes on after an error.
        original->AddComponent<SioLocked>();
        original->AddComponent<SioUnlisted>();
        original->AddComponent<SioProbe>()->count = 4;
    });
    GameObject* copy = Instantiate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<SioLocked>(), nullptr);
    EXPECT_EQ(copy->GetComponent<SioUnlisted>(), nullptr);
    ASSERT_NE(copy->GetComponent<SioProbe>(), nullptr);
    EXPECT_EQ(copy->GetComponent<SioProbe>()->count, 4);
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_THAT(log.errors[0], HasSubstr("'Mixed': component type 'SioLocked' is not copyable"));
    EXPECT_THAT(log.errors[1], HasSubstr("'Mixed': component type 'SioUnlisted' is not registered"));
    EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
}

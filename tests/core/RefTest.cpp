// Weak references: alive until the target is freed, none afterwards.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "tests/core/LogComponent.h"

namespace {

// Keeps what the references said inside a hook, for checking once the frame is over and they have
// emptied. The false defaults make the test fail if that hook did not run.
struct RefSnapshot {
    bool object = false;
    bool component = false;
    bool child = false;
};

TEST(Ref, ReadsTheTargetUntilTheEndOfTheFrameOfItsDestroyAndNoneAfter) {
    CallLog log;
    Runtime rt;
    GameObject* a = nullptr;
    LogComponent* comp = nullptr;
    GameObject* child = nullptr;
    rt.BuildScene("s", [&] {
        a = GameObject::Create("A");
        comp = a->AddComponent<LogComponent>(&log, "A");
        child = GameObject::Create("Child", a->transform);
    });
    Ref<GameObject> object = a;
    Ref<LogComponent> component = comp;
    Ref<GameObject> childRef = child;
    RefSnapshot inLateUpdate;
    // The object is destroyed in Update, yet its own LateUpdate later in the same frame must still
    // run and see all three references alive. The child is not destroyed by name; it goes with its
    // parent.
    comp->Once("Update", [&] { Destroy(a); });
    comp->Once("LateUpdate", [&] { inLateUpdate = {bool(object), bool(component), bool(childRef)}; });

    rt.RunFrames(1);

    EXPECT_TRUE(inLateUpdate.object);
    EXPECT_TRUE(inLateUpdate.component);
    EXPECT_TRUE(inLateUpdate.child);
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(object.get(), nullptr);
    EXPECT_TRUE(object == nullptr);
}

TEST(Ref, ReadsNoneAfterItsSceneUnloadsButKeepsSurvivors) {
    Runtime rt;
    // Index 1 builds nothing but still reports success, so loading it is a plain way to unload
    // scene 0.
    rt.SetSceneLoader(
        [](int index, Scene&) {
            if (index == 0) {
                GameObject::Create("Level");
                DontDestroyOnLoad(GameObject::Create("Keeper"));
            }
            return true;
        },
        2);
    rt.LoadSceneNow(0);
    Ref<GameObject> level = GameObject::Find("Level");
    Ref<GameObject> keeper = GameObject::Find("Keeper");
    // The ASSERT on level comes afterwards, so a failed Find must not be dereferenced here.
    Ref<Transform> levelTransform = level ? level->transform : nullptr;
    ASSERT_TRUE(level);
    ASSERT_TRUE(keeper);

    rt.LoadSceneNow(1);

    EXPECT_FALSE(level);
    EXPECT_FALSE(levelTransform);
    ASSERT_TRUE(keeper);
    // The survivor no longer belongs to the scene it was created in, which is why unloading that
    // scene spares it.
    EXPECT_EQ(keeper->scene(), &rt.persistentScene());
}

TEST(Ref, AnObjectMadeInAFreedSlotIsNotTheOldTarget) {
    Runtime rt;
    GameObject* first = GameObject::Create("First");
    Ref<GameObject> old = first;
    // The handle is copied while the target is alive, to compare slots after it is gone.
    const ObjectHandle oldHandle = old.handle();
    Destroy(first);
    // Destroy takes effect at the end of a frame, so without this frame the slot would still be
    // occupied when Second is created.
    rt.RunFrames(1);
    GameObject* second = GameObject::Create("Second");
    EXPECT_EQ(second->handle().slot, oldHandle.slot) << "the slot is reused";
    EXPECT_FALSE(old);
    // Both have the same slot number, so a comparison by slot alone would wrongly match here.
    EXPECT_FALSE(old == second);
    EXPECT_TRUE(Ref<GameObject>(second) == second);
}

TEST(Ref, ConvertsToARefOfABaseAndComparesByTarget) {
    CallLog log;
    Runtime rt;
    GameObject* a = GameObject::Create("A");
    LogComponent* c = a->AddComponent<LogComponent>(&log, "A");
    Ref<LogComponent> derived = c;
    Ref<Behaviour> base = derived;
    Ref<Component> other = a->transform;
    EXPECT_EQ(base.get(), c);
    EXPECT_TRUE(base == Ref<Behaviour>(c));
    // Both components sit on the same object, so equality must go by component and not by owner.
    EXPECT_FALSE(Ref<Component>(c) == other);
    EXPECT_FALSE(Ref<GameObject>());
    EXPECT_TRUE(Ref<GameObject>(nullptr) == nullptr);
}

}  // namespace

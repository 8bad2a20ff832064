// The pilot's index of a subtree's components against the hierarchy's own
// search: after each kind of change to a small level, the active items the
// index gives are exactly what GetComponentsInChildren, and under each
// child GetComponentInChildren, answer; it walks the subtree again only
// when the change added, removed or moved something.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/pilot/ComponentIndex.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

// Empty types are enough here, because the tests compare component pointers and positions and read
// no data from them.
struct Ring : Component {};
struct Star : Component {};
struct Other : Component {};  // of no type the index looks for
using Index = ComponentIndex<Ring, Star>;

// Level
//   Rings
//     R0 [Ring]
//     R1 [Star]
//       Inner [Ring, Ring]
//     R2 (inactive) [Ring]
//   Loose [Star]
struct Level {
    // Build fills these in. A change that destroys an object does not clear its pointer here, so
    // once R1 is destroyed r1 and inner must not be used; the comparisons start from root and
    // rings, which no change destroys.
    GameObject* root = nullptr;
    GameObject* rings = nullptr;
    GameObject* r0 = nullptr;
    GameObject* r1 = nullptr;
    GameObject* inner = nullptr;
    GameObject* r2 = nullptr;
    GameObject* loose = nullptr;
};

// The callback fills l by reference, so it has to have run before the return. The tree holds four
// Rings and two Stars; all four Rings but just one Star lie under Rings.
Level Build(Runtime& rt) {
    Level l;
    rt.BuildScene("level", [&] {
        l.root = GameObject::Create("Level");
        l.rings = GameObject::Create("Rings", l.root->transform);
        l.r0 = GameObject::Create("R0", l.rings->transform);
        l.r0->AddComponent<Ring>();
        l.r0->transform->localPosition({0, 0, 100});
        l.r1 = GameObject::Create("R1", l.rings->transform);
        l.r1->AddComponent<Star>();
        l.r1->transform->localPosition({50, 10, 200});
        l.inner = GameObject::Create("Inner", l.r1->transform);
        l.inner->AddComponent<Ring>();
        // A second Ring on the same object, so an index that kept one component per object would
        // come up short.
        l.inner->AddComponent<Ring>();
        // This is local to R1, so Inner stands at (50, 15, 200). The differing offsets expose a
        // position taken from the wrong item.
        l.inner->transform->localPosition({0, 5, 0});
        l.r2 = GameObject::Create("R2", l.rings->transform);
        l.r2->AddComponent<Ring>();
        l.r2->SetActive(false);
        l.loose = GameObject::Create("Loose", l.root->transform);
        l.loose->AddComponent<Star>();
    });
    return l;
}

// All also holds the items of inactive objects, so they are filtered by their present activity
// first. The vectors are then compared in order, not just by content.
template <class T>
void ExpectAsTheHierarchySays(Index& index, const GameObject& root, const std::string& what) {
    SCOPED_TRACE(what);
    std::vector<T*> active;
    for (T* t : index.All<T>())
        if (t->gameObject->activeInHierarchy()) active.push_back(t);
    EXPECT_EQ(active, root.GetComponentsInChildren<T>());
    EXPECT_EQ(index.template FirstActive<T>(), root.GetComponentInChildren<T>());
    const auto& children = root.transform->children();
    // The index is asked by the child's place in its parent, so reordering the children changes
    // the answers even when the components stay the same.
    for (std::size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(index.template FirstActiveUnder<T>(i), children[i]->gameObject->GetComponentInChildren<T>())
            << "under child " << i;
    // PositionOf takes the same k as All, so inactive items are checked here too.
    for (std::size_t k = 0; k < index.All<T>().size(); ++k)
        EXPECT_EQ(index.template PositionOf<T>(k), index.All<T>()[k]->transform->position()) << "item " << k;
}

void ExpectAsTheHierarchySays(Index& level, Index& rings, const Level& l) {
    ExpectAsTheHierarchySays<Ring>(level, *l.root, "rings in the level");
    ExpectAsTheHierarchySays<Star>(level, *l.root, "stars in the level");
    ExpectAsTheHierarchySays<Ring>(rings, *l.rings, "rings under Rings");
    ExpectAsTheHierarchySays<Star>(rings, *l.rings, "stars under Rings");
}

struct Change {
    std::string name;
    std::function<void(Runtime&, Level&)> make;
    // The expected results of Refresh for the index of the whole level and for the one of Rings;
    // true means the subtree was walked again. They differ when a change lies outside Rings.
    bool levelWalkedAgain;
    bool ringsWalkedAgain;
};

TEST(ComponentIndex, GivesWhatTheHierarchySearchFindsAfterEachKindOfChange) {
    const std::vector<Change> changes = {
        {"none", [](Runtime&, Level&) {}, false, false},
        {"a frame run", [](Runtime& rt, Level&) { rt.RunFrames(1); }, false, false},
        {"an object deactivated", [](Runtime&, Level& l) { l.r1->SetActive(false); }, false, false},
        {"an inactive object activated", [](Runtime&, Level& l) { l.r2->SetActive(true); }, false, false},
        {"a parent moved and turned",
         [](Runtime&, Level& l) {
             // R1's shift moves Inner, and the turn of Rings moves R0 as well, yet the set of
             // items is unchanged. The remembered positions are thus out of date although Refresh
             // answers false.
             l.r1->transform->localPosition({-30, 20, 250});
             l.rings->transform->localEulerAngles({0, 90, 0});
         },
         false, false},
        {"a component added", [](Runtime&, Level& l) { l.r0->AddComponent<Star>(); }, true, true},
        {"a component of no indexed type added", [](Runtime&, Level& l) { l.r0->AddComponent<Other>(); }, true, true},
        {"a component added outside the rings", [](Runtime&, Level& l) { l.loose->AddComponent<Ring>(); }, true, false},
        {"an object with a ring created under a ring",
         [](Runtime&, Level& l) { GameObject::Create("New", l.r0->transform)->AddComponent<Ring>(); }, true, true},
        {"a component destroyed",
         [](Runtime& rt, Level& l) {
             // The frame run lets the destruction take effect before Refresh. Inner keeps its
             // other Ring.
             Destroy(l.inner->GetComponent<Ring>());
             rt.RunFrames(1);
         },
         true, true},
        {"a ring destroyed and another added to its object",
         [](Runtime& rt, Level& l) {
             // R0 has one Ring before and after, so comparing counts alone would miss this and
             // leave a pointer to the destroyed component.
             Destroy(l.r0->GetComponent<Ring>());
             rt.RunFrames(1);
             l.r0->AddComponent<Ring>();
         },
         true, true},
        {"an object destroyed",
         [](Runtime& rt, Level& l) {
             // Takes Inner along, so one Star and two Rings go at once.
             Destroy(l.r1);
             rt.RunFrames(1);
         },
         true, true},
        {"an object moved out", [](Runtime&, Level& l) { l.inner->transform->SetParent(nullptr); }, true, true},
        {"an object moved in", [](Runtime&, Level& l) { l.loose->transform->SetParent(l.r2->transform); }, true, true},
        {"the rings put in another order",
         [](Runtime&, Level& l) {
             // Detaching and attaching again moves R0 behind its siblings; the components are the
             // same, and just their order tells that a walk is needed.
             l.r0->transform->SetParent(nullptr);
             l.r0->transform->SetParent(l.rings->transform);
         },
         true, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Runtime rt;
        Level l = Build(rt);
        Index level, rings;
        ASSERT_TRUE(level.Refresh(l.root));
        ASSERT_TRUE(rings.Refresh(l.rings));
        ExpectAsTheHierarchySays(level, rings, l);  // and remembers the positions
        change.make(rt, l);
        // Each index has to notice the change by itself: refreshing the outer one first must not
        // use it up for the inner one.
        EXPECT_EQ(level.Refresh(l.root), change.levelWalkedAgain);
        EXPECT_EQ(rings.Refresh(l.rings), change.ringsWalkedAgain);
        ExpectAsTheHierarchySays(level, rings, l);
    }
}

TEST(ComponentIndex, IndexesOnlyTheRootItWasBuiltForAndEmptiesForNone) {
    Runtime rt;
    Level l = Build(rt);
    Index index;
    // An index that was never refreshed counts as built for no root.
    EXPECT_TRUE(index.Indexes(nullptr));
    index.Refresh(l.rings);
    EXPECT_TRUE(index.Indexes(l.rings));
    EXPECT_FALSE(index.Indexes(l.root));
    EXPECT_FALSE(index.Indexes(nullptr));
    // R0's, the two on Inner and the one on the inactive R2.
    EXPECT_EQ(index.All<Ring>().size(), 4u);

    // Another root is walked for its own.
    EXPECT_TRUE(index.Refresh(l.root));
    EXPECT_EQ(index.All<Star>().size(), 2u);
    EXPECT_TRUE(index.Refresh(nullptr));
    EXPECT_TRUE(index.Indexes(nullptr));
    EXPECT_TRUE(index.All<Ring>().empty());
    EXPECT_EQ(index.FirstActive<Ring>(), nullptr);
    // With no root there is no child 0, and the answer is null rather than a read past the end.
    EXPECT_EQ(index.FirstActiveUnder<Ring>(0), nullptr);
}

}  // namespace

// Scene files reach every field of the mission objects, the timer and the
// pickup motions by its own name.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene_io/SceneLibrary.h"
#include "game/missions/BaloonCollectHandler.h"
#include "game/missions/DingSound.h"
#include "game/missions/DingSoundHandler.h"
#include "game/missions/DropSuppliesScript.h"
#include "game/missions/RaceEndHandler.h"
#include "game/missions/StarHandler.h"
#include "game/presentation/PopAnimation.h"
#include "game/presentation/Spinner.h"
#include "game/presentation/Timer.h"
#include "tests/scene_io/ContentFolder.h"

namespace {

// The six top-level objects load inactive, so GameObject::Find must return inactive objects too,
// by name or by slash path. The Timer's whole numbers run from 2 to 7 without a repeat, so two
// fields registered under each other's name would show up as wrong values.
TEST(MissionSceneFile, SetsEveryFieldByItsName) {
    ContentFolder content;
    content.Write("build.json", R"({"scenes": ["scenes/level.json"]})");
    // References to objects and transforms are written as paths from the root, such as
    // Balloon/Coin. Renaming an object here means changing both the paths that point to it and the
    // Find calls below.
    content.Write("scenes/level.json", R"({"objects": [
      {"name": "Ring", "active": false, "components": [
        {"type": "DingSoundHandler", "isFinal": true, "OnceHere": true, "GreenMaterial": {"color": "#00ff00"}},
        {"type": "DingSound"}]},
      {"name": "Balloon", "active": false, "children": [{"name": "Coin"}], "components": [
        {"type": "BaloonCollectHandler", "OnceHere": true, "Coins": 1500, "CoinModel": "Balloon/Coin"},
        {"type": "PopAnimation", "length": 0.75, "peakScale": 1.25, "lift": 2}]},
      {"name": "Star", "active": false, "components": [
        {"type": "StarHandler", "Stars": 4, "OnceHere": true},
        {"type": "Spinner", "degreesPerSecond": [0, 180, 0]}]},
      {"name": "Target", "active": false, "children": [{"name": "Cutscene"}, {"name": "Holder"}, {"name": "P0"}], "components": [
        {"type": "DropSuppliesScript", "cutsceneObject": "Target/Cutscene", "planeHolder": "Target/Holder",
         "planes": ["Target/P0", null], "OnceHere": true}]},
      {"name": "Finish", "active": false, "components": [{"type": "RaceEndHandler", "OnceHere": true}]},
      {"name": "Clock", "active": false, "components": [
        {"type": "Timer", "countdown": true, "hours": 2, "minutes": 3, "seconds": 4, "timer": -0.5,
         "sec": 5, "min": 6, "hrs": 7, "strHrs": "a", "strMin": "b", "strSec": "c"}]}
    ]})");
    // Declared after the content folder and therefore destroyed before it, so the folder outlives
    // the runtime that loads from it.
    Runtime runtime;
    // Index 0 in LoadSceneNow is the first entry of the scenes list in build.json. Both calls are
    // asserted because the lookups below dereference what Find returns.
    ASSERT_TRUE(SceneLibrary::Install(runtime, content.dir()));
    ASSERT_TRUE(runtime.LoadSceneNow(0));

    auto* ring = GameObject::Find("Ring")->GetComponent<DingSoundHandler>();
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isFinal);
    EXPECT_TRUE(ring->OnceHere);
    // The colour has no alpha digits in the file and must come out opaque: 00, ff, 00 become 0, 1,
    // 0 with alpha 1.
    EXPECT_EQ(ring->GreenMaterial.color, Color(0, 1, 0, 1));
    EXPECT_NE(GameObject::Find("Ring")->GetComponent<DingSound>(), nullptr);

    auto* balloon = GameObject::Find("Balloon")->GetComponent<BaloonCollectHandler>();
    ASSERT_NE(balloon, nullptr);
    EXPECT_TRUE(balloon->OnceHere);
    EXPECT_EQ(balloon->Coins, 1500);
    EXPECT_EQ(balloon->CoinModel.get(), GameObject::Find("Balloon/Coin"));
    auto* pop = GameObject::Find("Balloon")->GetComponent<PopAnimation>();
    EXPECT_FLOAT_EQ(pop->length, 0.75f);
    EXPECT_FLOAT_EQ(pop->peakScale, 1.25f);
    EXPECT_FLOAT_EQ(pop->lift, 2.0f);

    auto* star = GameObject::Find("Star")->GetComponent<StarHandler>();
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->Stars, 4);
    EXPECT_TRUE(star->OnceHere);
    EXPECT_EQ(GameObject::Find("Star")->GetComponent<Spinner>()->degreesPerSecond, Vector3(0, 180, 0));

    auto* target = GameObject::Find("Target")->GetComponent<DropSuppliesScript>();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->cutsceneObject.get(), GameObject::Find("Target/Cutscene"));
    // This field holds a Transform, not a GameObject, though the file names both kinds of target
    // by the same sort of path.
    EXPECT_EQ(target->planeHolder.get(), GameObject::Find("Target/Holder")->transform);
    // A null entry keeps its slot, so the list has two elements and the second is empty. The size
    // is asserted before the elements are indexed.
    ASSERT_EQ(target->planes.size(), 2u);
    EXPECT_EQ(target->planes[0].get(), GameObject::Find("Target/P0"));
    EXPECT_EQ(target->planes[1].get(), nullptr);
    EXPECT_TRUE(target->OnceHere);

    EXPECT_TRUE(GameObject::Find("Finish")->GetComponent<RaceEndHandler>()->OnceHere);

    // The class lives in a namespace, but the scene file names it plainly as Timer.
    auto* clock = GameObject::Find("Clock")->GetComponent<Velkor::Timer>();
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(clock->countdown);
    EXPECT_EQ(clock->hours, 2);
    EXPECT_EQ(clock->minutes, 3);
    EXPECT_EQ(clock->seconds, 4);
    EXPECT_FLOAT_EQ(clock->timer, -0.5f);
    EXPECT_EQ(clock->sec, 5);
    EXPECT_EQ(clock->min, 6);
    EXPECT_EQ(clock->hrs, 7);
    EXPECT_EQ(clock->strHrs, "a");
    EXPECT_EQ(clock->strMin, "b");
    EXPECT_EQ(clock->strSec, "c");
}

}  // namespace

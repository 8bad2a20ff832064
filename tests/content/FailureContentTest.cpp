// The shipped gameplay scene as the crash rule, the kill volumes and the
// landings expect it: what is solid carries the crash rule and the
// controller lists it; the lake and the edge of the world are kill volumes
// out of every course's way; each aeroplane has a wreck of its own and a
// ground probe that feels its wheels touch; the failure panel and the
// level-complete dialog hold their offers; and each landing level has its
// approach trigger and touchdown zone where the level's course leads.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "game/controls/HoldButton.h"
#include "game/controls/ThrottleLever.h"
#include "game/missions/DingSoundHandler.h"
#include "game/missions/HitBlastScript.h"
#include "game/missions/IsGroundedCheck.h"
#include "game/missions/LandingTriggerHandler.h"
#include "game/missions/LevelFail_Handler.h"
#include "game/missions/LevelHandler.h"
#include "game/missions/PlaneBody.h"
#include "game/play/DoubleRewardTimer.h"
#include "game/play/GameHandler.h"
#include "game/play/ReviveTimer.h"
#include "game/presentation/SmokePlume.h"
#include "tests/content/ContentFixture.h"

namespace {

// Loads the shipped gameplay scene afresh for each test and keeps its controller in gh. Most
// checks read the scene as loaded; the ground probe test alone moves aeroplanes and runs frames.
class FailureContent : public ContentFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(installed) << Logged();
        ASSERT_TRUE(Load(kGameplayScene)) << Logged();
        gh = GameHandler::gh.get();
        ASSERT_NE(gh, nullptr);
    }

    // Adds the root and then its descendants, depth first. It follows the transforms and does not
    // ask whether an object is active, so hidden panels, wrecks and parked aeroplanes are
    // included.
    static void Walk(GameObject* root, std::vector<GameObject*>& out) {
        out.push_back(root);
        for (Transform* child : root->transform->children()) Walk(child->gameObject, out);
    }
    static std::vector<GameObject*> SceneObjects() {
        std::vector<GameObject*> out;
        for (const auto& scene : Runtime::Current().loadedScenes())
            for (GameObject* root : scene->rootObjects()) Walk(root, out);
        return out;
    }
    // Every object of the scene carrying a T, active or not.
    template <class T>
    static std::vector<T*> All() {
        std::vector<T*> out;
        // GetComponent gives one T per object, so an object carrying several adds a single entry.
        // Where the number on one object matters, as with the landing handlers, the tests use
        // GetComponentsInChildren instead.
        for (GameObject* go : SceneObjects())
            if (auto* c = go->GetComponent<T>()) out.push_back(c);
        return out;
    }

    GameHandler* gh = nullptr;
};

TEST_F(FailureContent, WhatIsSolidCarriesTheCrashRuleAndTheControllerListsItAll) {
    const std::vector<HitBlastScript*> rules = All<HitBlastScript>();
    // Two checks together make the list exact. Comparing sizes finds duplicates: A, A, B gives a
    // set of 2 against a list of 3. Comparing the sets then finds a rule left off the list or an
    // entry that is not in the scene.
    std::set<HitBlastScript*> listed;
    for (const Ref<HitBlastScript>& r : gh->hitBlastScripts) listed.insert(r.get());
    EXPECT_EQ(listed.size(), gh->hitBlastScripts.size()) << "each once";
    EXPECT_EQ(listed, std::set<HitBlastScript*>(rules.begin(), rules.end()));

    int trees = 0, rocks = 0, ground = 0;
    for (HitBlastScript* rule : rules) {
        SCOPED_TRACE(rule->gameObject->Path());
        EXPECT_FALSE(rule->once);
        auto* solid = rule->GetComponent<Collider>();
        ASSERT_NE(solid, nullptr) << "the collision reaches the collider's own object";
        EXPECT_FALSE(solid->isTrigger());
        const std::string path = rule->gameObject->Path();
        // The comparison counts as 1 or 0, so this tallies the rules whose path runs through the
        // Trees group; the next two lines do the same for rocks and terrain.
        trees += path.find("/Trees/") != std::string::npos;
        rocks += path.find("/Rocks/") != std::string::npos;
        ground += rule->GetComponent<TerrainCollider>() != nullptr;
    }
    EXPECT_EQ(ground, 1);
    EXPECT_GE(trees, 60);
    EXPECT_GE(rocks, 20);
    // Landed on, flown through or picked up: none of these wrecks an aeroplane.
    for (const char* path : {"World/Runway", "World/Airstrip", "World/Water"})
        EXPECT_EQ(Find(path)->GetComponent<HitBlastScript>(), nullptr) << path;
    for (Collider* c : All<Collider>())
        if (c->isTrigger()) { EXPECT_EQ(c->GetComponent<HitBlastScript>(), nullptr) << c->gameObject->Path(); }
}

TEST_F(FailureContent, TheLakeAndTheEdgeOfTheWorldAreKillVolumesClearOfEveryCourse) {
    GameObject* water = GameObject::FindWithTag("Water");
    ASSERT_NE(water, nullptr);
    // The water object's own box is what holds the floats up. The kill volume is a separate
    // trigger box found among the volumes below.
    auto* support = water->GetComponent<BoxCollider>();
    ASSERT_NE(support, nullptr);
    std::vector<LevelFail_Handler*> volumes = All<LevelFail_Handler>();
    Bounds lake;
    bool lakeFound = false;
    for (LevelFail_Handler* v : volumes) {
        SCOPED_TRACE(v->gameObject->Path());
        auto* box = v->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger());
        // The lake's volume is recognised by its place under the water object, not by its name.
        // The others bound the world.
        if (v->transform->IsChildOf(water->transform)) {
            lake = box->bounds();
            lakeFound = true;
        }
    }
    ASSERT_TRUE(lakeFound);
    EXPECT_NEAR(lake.max().y, water->transform->position().y, 0.01f) << "the kill volume begins at the surface drawn";
    // The solid box ends below the top of the kill volume, so whatever rests on the water's
    // support sits partly inside that volume.
    EXPECT_LT(support->bounds().max().y, lake.max().y) << "the seaplane's floats ride below the surface";

    // Round the world and over it: flying away for good ends in a kill volume.
    auto* terrain = Find("World/Terrain")->GetComponent<TerrainCollider>();
    // The points tested lie 50 beyond each side of the terrain at height 100, with one more high
    // above the origin. If the land ended at x = 1000, the point on that side would be at x =
    // 1050.
    const Bounds land = terrain->bounds();
    for (const Vector3& away : {Vector3(land.min().x - 50, 100, 0), Vector3(land.max().x + 50, 100, 0),
                                Vector3(0, 100, land.min().z - 50), Vector3(0, 100, land.max().z + 50),
                                Vector3(0, 1600, 0)}) {
        bool inside = false;
        // One volume around the point is enough, whichever it is.
        for (LevelFail_Handler* v : volumes) inside = inside || v->GetComponent<BoxCollider>()->bounds().Contains(away);
        EXPECT_TRUE(inside) << away.x << ", " << away.y << ", " << away.z;
    }
    // No start and no ring of any level lies in one.
    for (std::size_t i = 0; i < gh->Levels.size(); ++i) {
        // Spawn positions are matched to levels by index, so there must be at least as many of
        // them as levels. For a ring the centre is tested, not its whole width.
        std::vector<Vector3> points = {gh->SpawnPositions[i]->position()};
        for (Transform* ring : gh->Levels[i]->GetComponent<LevelHandler>()->RingsParent->transform->children())
            points.push_back(ring->position());
        for (const Vector3& p : points)
            for (LevelFail_Handler* v : volumes)
                EXPECT_FALSE(v->GetComponent<BoxCollider>()->bounds().Contains(p)) << "level " << i << " at " << p.z;
    }
}

TEST_F(FailureContent, EachAeroplaneHasAWreckInItsOwnColoursWithSmokeAndTheCrashSound) {
    ASSERT_EQ(gh->DestroyedPlanes.size(), gh->Planes.size());
    for (std::size_t i = 0; i < gh->DestroyedPlanes.size(); ++i) {
        GameObject* wreck = gh->DestroyedPlanes[i].get();
        SCOPED_TRACE(wreck->name);
        // The wreck must start inactive because its source plays on awake: switching the wreck on
        // is what sounds the crash.
        EXPECT_FALSE(wreck->activeSelf());
        auto* bang = wreck->GetComponent<AudioSource>();
        ASSERT_NE(bang, nullptr);
        EXPECT_EQ(bang->clip, "sounds/crash.wav");
        EXPECT_TRUE(bang->playOnAwake);
        // The argument true takes in inactive objects. The wreck itself is inactive, so without it
        // the search could come back empty and prove nothing.
        EXPECT_TRUE(wreck->GetComponentsInChildren<Collider>(true).empty()) << "nothing for anything to hit";
        const auto smoke = wreck->GetComponentsInChildren<SmokePlume>(true);
        ASSERT_EQ(smoke.size(), 1u);
        EXPECT_GE(smoke[0]->transform->childCount(), 4);

        // Broken pieces in colours of their own: not one grey lump.
        std::set<uint32_t> colours;
        for (MeshRenderer* piece : wreck->GetComponentsInChildren<MeshRenderer>(true)) {
            const Color c = piece->material.color;
            // Packs the colour into one number, eight bits a channel, so that a set can count the
            // distinct ones. Red 1, green 0.5, blue 0 become 255, 127, 0, or 0xFF7F00. Differences
            // too small to change a channel's whole number count as the same colour.
            colours.insert((static_cast<uint32_t>(c.r * 255) << 16) | (static_cast<uint32_t>(c.g * 255) << 8) |
                           static_cast<uint32_t>(c.b * 255));
        }
        EXPECT_GE(wreck->GetComponentsInChildren<MeshRenderer>(true).size(), 12u);
        EXPECT_GE(colours.size(), 5u);
    }
}

TEST_F(FailureContent, EveryAeroplaneFeelsTheGroundTheMomentItsWheelsOrFloatsTouch) {
    GameObject* runway = Find("World/Runway");
    // The runway's top is the height from which each aeroplane's gap is measured.
    const float top = runway->GetComponent<BoxCollider>()->bounds().max().y;
    for (const Ref<GameObject>& ref : gh->Planes) {
        GameObject* plane = ref.get();
        SCOPED_TRACE(plane->name);
        // Just one aeroplane is active in the loaded scene, so each is switched on for its turn
        // and put back at the end of the loop.
        plane->SetActive(true);
        auto* probe = plane->GetComponent<PlaneBody>();
        ASSERT_NE(probe, nullptr);
        ASSERT_NE(probe->PlaneCollider.get(), nullptr);
        EXPECT_TRUE(probe->PlaneCollider->isTrigger()) << "the probe's reach touches nothing";
        // Its own colliders lie on the layer rays pass, so the probe sees past them.
        for (Collider* c : plane->GetComponentsInChildren<Collider>(true))
            if (!c->isTrigger() && !c->isWheel()) { EXPECT_EQ(c->gameObject->layer, Physics::IgnoreRaycastLayer); }

        // How far the wheels reach below the origin, fully out; the floats' undersides.
        float reach = 0;
        // For each wheel, the depth of its centre below the origin plus its radius plus its full
        // suspension travel; the deepest wheel counts. A wheel 1.0 below the origin with radius
        // 0.3 and travel 0.2 reaches 1.5.
        for (WheelCollider* w : plane->GetComponentsInChildren<WheelCollider>(true))
            reach = std::max(reach, plane->transform->position().y - w->transform->position().y + w->radius +
                                        w->suspensionDistance);
        // Colliders tagged Player count by their lowest point, which covers an aeroplane on
        // floats, where the wheels alone would give too small a reach.
        for (Collider* c : plane->GetComponentsInChildren<Collider>(true))
            if (c->CompareTag("Player")) reach = std::max(reach, plane->transform->position().y - c->bounds().min().y);

        const Vector3 over = runway->transform->position();
        // The first gap sinks the wheels 2 cm into the runway and the second holds them 30 cm
        // above it. With a top of 10 and a reach of 1.5, the origin is put at 11.48 and then at
        // 11.8. Going from touching to clear also shows that isGrounded falls back to false.
        for (float gap : {-0.02f, 0.3f}) {
            plane->transform->position({over.x, top + reach + gap, over.z});
            // Hands the new position to the physics world before the frame runs, so the probe is
            // tested where the aeroplane is now and not where it was.
            Physics::SyncTransforms();
            runtime.RunFrames(1, kStep);
            EXPECT_EQ(probe->isGrounded, gap < 0) << "with " << gap << " m to spare";
        }
        // The loop variable is a reference into the Planes array, so subtracting the array's start
        // gives its index. The chosen aeroplane, PlaneNo, stays active and the others are switched
        // off again.
        plane->SetActive(static_cast<int32_t>(&ref - gh->Planes.data()) == gh->PlaneNo);
    }
}

TEST_F(FailureContent, TheFailurePanelHoldsTheDialogThenTheReviveOfferWithItsCountdown) {
    GameObject* panel = gh->LevelFailedbg.get();
    // The two parts are taken by position below, so the order of the children matters as well as
    // their number.
    ASSERT_EQ(panel->transform->childCount(), 2);
    GameObject* dialog = panel->transform->GetChild(0)->gameObject;
    GameObject* offer = panel->transform->GetChild(1)->gameObject;
    EXPECT_EQ(dialog->name, "FailedDialog");
    EXPECT_EQ(offer->name, "ReviveOffer");
    EXPECT_NE(dialog->transform->Find("Restart"), nullptr);
    EXPECT_NE(dialog->transform->Find("Home"), nullptr);

    auto* revive = offer->GetComponent<ReviveTimer>();
    ASSERT_NE(revive, nullptr);
    EXPECT_EQ(revive->timerTextSprite.size(), 5u) << "five countdown figures";
    // The figures are paths relative to the content folder. A misspelt one would otherwise show up
    // only when the countdown reached it.
    for (const std::string& figure : revive->timerTextSprite)
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(PROPWASH_CONTENT_DIR) / figure)) << figure;
    ASSERT_NE(revive->clockTimer.get(), nullptr);
    EXPECT_TRUE(revive->clockTimer->transform->IsChildOf(offer->transform));
    // The clock may not sit directly under the offer: an object must lie between them, and that is
    // the figure.
    EXPECT_NE(revive->clockTimer->transform->parent(), offer->transform) << "the clock is the figure's parent";
    EXPECT_EQ(revive->deedButton->name, "Revive");
    EXPECT_EQ(revive->cancelButton->name, "NoThanks");
    // The way to refuse starts hidden, as it does in the double reward offer.
    EXPECT_FALSE(revive->cancelButton->activeSelf());
    EXPECT_TRUE(offer->transform->GetChild(0)->gameObject->activeSelf()) << "child 0 goes when the countdown ends";
}

TEST_F(FailureContent, TheLevelCompleteDialogCarriesTheDoubleRewardOfferWithItsCards) {
    // The dialog is searched with inactive objects included, since the offer has to be found
    // whether or not the dialog is showing.
    const auto offers = gh->LevelCompbg->GetComponentsInChildren<DoubleRewardTimer>(true);
    ASSERT_EQ(offers.size(), 1u);
    DoubleRewardTimer* offer = offers[0];
    EXPECT_EQ(offer->gameObject->name, "DoubleReward");
    EXPECT_TRUE(offer->gameObject->activeSelf()) << "it opens with the dialog";
    EXPECT_GE(offer->crossPromotionCards.size(), 2u);
    for (const Ref<GameObject>& card : offer->crossPromotionCards) {
        // Fatal, because the next line uses the card.
        ASSERT_NE(card.get(), nullptr);
        EXPECT_FALSE(card->activeSelf());
    }
    EXPECT_EQ(offer->timerTextSprite.size(), 5u);
    EXPECT_EQ(offer->deedButton->name, "Claim");
    EXPECT_EQ(offer->cancelButton->name, "NoThanks");
    EXPECT_FALSE(offer->cancelButton->activeSelf());
}

TEST_F(FailureContent, EachLandingLevelLeadsItsRingsToAnApproachTriggerAndATouchdownZone) {
    int landings = 0, tutorials = 0;
    for (std::size_t i = 0; i < gh->Levels.size(); ++i) {
        GameObject* levelObject = gh->Levels[i].get();
        auto* level = levelObject->GetComponent<LevelHandler>();
        if (!level->isLandingLevel) continue;
        ++landings;
        SCOPED_TRACE(levelObject->name);
        const auto zones = levelObject->GetComponentsInChildren<IsGroundedCheck>(true);
        ASSERT_EQ(zones.size(), 1u);
        auto* zoneBox = zones[0]->GetComponent<BoxCollider>();
        ASSERT_NE(zoneBox, nullptr);
        EXPECT_TRUE(zoneBox->isTrigger());
        EXPECT_NE(zones[0]->GetComponent<AudioSource>(), nullptr);
        const Bounds zone = zoneBox->bounds();

        // The zone lies on a runway's top, or under the lake's surface.
        GameObject* water = GameObject::FindWithTag("Water");
        // The zone's bottom decides which rule applies: below the drawn surface it counts as a
        // water landing, otherwise it must lie on a strip.
        const bool onWater = zone.min().y < water->transform->position().y;
        if (onWater) {
            EXPECT_LT(zone.max().y, water->transform->position().y);
            // Floats rest on the water's solid box, so the zone has to begin below that box's top
            // for them to enter it. With the surface at 0 and the support at -0.5, a zone from
            // -0.8 to -0.2 passes both checks, while one from -0.4 to -0.2 would hang above the
            // support.
            EXPECT_LT(zone.min().y, water->GetComponent<BoxCollider>()->bounds().max().y) << "reached by the floats";
        } else {
            bool onRunway = false;
            for (const char* name : {"World/Runway", "World/Airstrip"}) {
                const Bounds strip = Find(name)->GetComponent<BoxCollider>()->bounds();
                // The zone's bottom must meet the strip's top within 0.01, and its four sides must
                // stay inside the strip. Lying wholly on one of the two strips is enough.
                onRunway = onRunway || (std::fabs(zone.min().y - strip.max().y) < 0.01f && zone.min().x >= strip.min().x &&
                                        zone.max().x <= strip.max().x && zone.min().z >= strip.min().z &&
                                        zone.max().z <= strip.max().z);
            }
            EXPECT_TRUE(onRunway);
        }

        // The approach trigger after the last ring: a handler per aeroplane.
        const auto handlers = levelObject->GetComponentsInChildren<LandingTriggerHandler>(true);
        ASSERT_EQ(handlers.size(), gh->Planes.size());
        // There are as many handlers as aeroplanes, and each aeroplane must be found among the
        // owners, so no aeroplane is served twice or left out. A copied handler that still names
        // the wrong Player fails here.
        std::set<GameObject*> owners;
        for (LandingTriggerHandler* h : handlers) {
            EXPECT_EQ(h->gameObject, handlers[0]->gameObject) << "one trigger";
            owners.insert(h->Player.get());
            EXPECT_GT(h->Max_Engine_Power, 0.0f);
            EXPECT_GT(h->Lift, 0.0f);
            EXPECT_EQ(h->isTutorial, handlers[0]->isTutorial);
        }
        for (const Ref<GameObject>& plane : gh->Planes) EXPECT_EQ(owners.count(plane.get()), 1u) << plane->name;
        const auto& rings = level->RingsParent->transform->children();
        ASSERT_FALSE(rings.empty());
        // The last ring is the last child of the rings' parent, so reordering the children in the
        // scene moves the point the approach is measured from.
        const Vector3 last = rings.back()->position();
        const Bounds approach = handlers[0]->GetComponent<BoxCollider>()->bounds();
        EXPECT_LT(Vec3::Distance(approach.center, last), 60.0f) << "right after the last ring";
        for (Transform* ring : rings) EXPECT_NE(ring->GetComponent<DingSoundHandler>(), nullptr);

        // The handlers were just shown to agree on isTutorial, so the first one speaks for them.
        // Other landing levels need no guide parts.
        if (!handlers[0]->isTutorial) continue;
        ++tutorials;
        // The guided landing's interface, hidden until it is wanted.
        LandingTriggerHandler* guide = handlers[0];
        for (GameObject* part : {guide->ThrottleSlider.get(), guide->throttleSliderText.get(), guide->BrakesButton.get(),
                                 guide->BgUi.get(), guide->brakeText.get()}) {
            ASSERT_NE(part, nullptr);
            EXPECT_FALSE(part->activeSelf()) << part->name;
        }
        auto* lever = guide->ThrottleSlider->GetComponent<Scrollbar>();
        ASSERT_NE(lever, nullptr);
        EXPECT_EQ(lever->value(), 1.0f) << "full power until pulled back";
        EXPECT_NE(guide->ThrottleSlider->GetComponent<ThrottleLever>(), nullptr);
        auto* brakes = guide->BrakesButton->GetComponent<HoldButton>();
        ASSERT_NE(brakes, nullptr);
        EXPECT_EQ(brakes->buttonName, "Fire1");
    }
    // The totals guard the loop itself: if no level were marked as a landing, the checks above
    // would be skipped and the test would pass without having looked at anything. Adding a landing
    // level means changing this number.
    EXPECT_EQ(landings, 5);
    EXPECT_EQ(tutorials, 1);
}

}  // namespace

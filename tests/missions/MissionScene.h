#pragma once
// The gameplay scene with builders for the mission objects of the flown
// level. Each builder places a trigger across the flight line at depth z
// and is meant for `furnish`; the aeroplane starts at the origin, and
// flying it along +z at 50 m/s moves it 1 m per physics step.

#include <string>
#include <vector>

#include "game/missions/BaloonCollectHandler.h"
#include "game/missions/DingSound.h"
#include "game/missions/DingSoundHandler.h"
#include "game/missions/DropSuppliesScript.h"
#include "game/missions/HitBlastScript.h"
#include "game/missions/IsGroundedCheck.h"
#include "game/missions/LevelFail_Handler.h"
#include "game/missions/RaceEndHandler.h"
#include "game/missions/StarHandler.h"
#include "game/presentation/PopAnimation.h"
#include "tests/support/GameplayFixture.h"

namespace play_test {

inline constexpr const char* kDingClip = "sounds/ring_ding.wav";
inline constexpr const char* kPopClip = "sounds/balloon_pop.wav";
inline constexpr const char* kStarClip = "sounds/star_pickup.wav";
inline constexpr const char* kDropClip = "sounds/packet_drop.wav";
inline constexpr const char* kTouchdownClip = "sounds/tick.wav";
inline const Color kGreen{0, 1, 0, 1};

class MissionScene : public GameplayFixture {
protected:
    // A ring of the level (a child of RingsParent) with a first child, its arrow.
    DingSoundHandler* AddRing(float z, bool isFinal = false) {
        GameObject* ring = AddTrigger("Ring" + std::to_string(rings->transform->childCount()), z, rings->transform, kDingClip);
        GameObject::Create("Arrow", ring->transform);
        auto* handler = ring->AddComponent<DingSoundHandler>();
        handler->isFinal = isFinal;
        handler->GreenMaterial.color = kGreen;
        return handler;
    }
    DingSound* AddChime(float z, bool withSound = true) {
        return AddTrigger("Chime", z, levelObject->transform, withSound ? kDingClip : nullptr)->AddComponent<DingSound>();
    }
    // A balloon with its coin model, hidden until taken.
    BaloonCollectHandler* AddBalloon(float z) {
        GameObject* balloon = AddTrigger("Balloon", z, levelObject->transform, kPopClip);
        balloon->AddComponent<PopAnimation>();
        GameObject* coin = GameObject::Create("Coin", balloon->transform);
        coin->SetActive(false);
        auto* handler = balloon->AddComponent<BaloonCollectHandler>();
        handler->CoinModel = coin;
        return handler;
    }
    StarHandler* AddStar(float z) {
        GameObject* star = AddTrigger("Star", z, levelObject->transform, kStarClip);
        star->AddComponent<PopAnimation>();
        return star->AddComponent<StarHandler>();
    }
    // A drop target of the level (a child of RingsParent).
    DropSuppliesScript* AddDropTarget(float z) {
        return AddTrigger("Target" + std::to_string(rings->transform->childCount()), z, rings->transform, kDropClip)
            ->AddComponent<DropSuppliesScript>();
    }
    RaceEndHandler* AddFinishGate(float z) {
        return AddTrigger("Finish", z, levelObject->transform, nullptr)->AddComponent<RaceEndHandler>();
    }

    // A solid obstacle across the flight line, with the crash rule; listed
    // among the controller's crash detectors when `gh` exists.
    HitBlastScript* AddObstacle(float z, const std::string& name = "Obstacle") {
        GameObject* wall = GameObject::Create(name, levelObject->transform);
        wall->transform->position({0, 0, z});
        wall->AddComponent<BoxCollider>()->size({10, 10, 2});
        return wall->AddComponent<HitBlastScript>();
    }
    // A kill volume across the flight line.
    LevelFail_Handler* AddKillVolume(float z) {
        return AddTrigger("KillVolume", z, levelObject->transform, nullptr)->AddComponent<LevelFail_Handler>();
    }
    // A touchdown zone across the flight line, with its own sound.
    IsGroundedCheck* AddTouchdownZone(float z) {
        return AddTrigger("Touchdown", z, levelObject->transform, kTouchdownClip)->AddComponent<IsGroundedCheck>();
    }

    // An untagged body of the aeroplane's size, at depth z, flying along +z.
    Rigidbody* AddCrate(float z, float speed) {
        GameObject* crate = GameObject::Create("Crate");
        crate->transform->position({0, 0, z});
        crate->AddComponent<BoxCollider>();
        auto* b = crate->AddComponent<Rigidbody>();
        b->useGravity = false;
        b->velocity({0, 0, speed});
        return b;
    }

    static bool Green(const Component& c) { return c.GetComponent<MeshRenderer>()->material.color == kGreen; }
    static bool Drawn(const Component& c) { return c.GetComponent<MeshRenderer>()->enabled(); }
};

}  // namespace play_test

#pragma once
// Turns Bullet's contact manifolds into enter events. After each step the
// manifolds are read into pair lists (trigger, other) and (collider,
// collider), keyed by the colliders' handle serials; pairs missing from the
// previous step's lists are entries. Events are buffered with Refs and sent
// after the walk, each call re-checking that both colliders and the
// receiving behaviour are still there.
//
// All lists keep their capacity, so a steady step allocates nothing.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"

class btDispatcher;
class btPersistentManifold;
class Collider;
class ColliderProxy;
class GameObject;

class ContactTracker {
public:
    ContactTracker();

    // Reads the manifolds of the step just taken and queues enter events.
    void Collect(btDispatcher& dispatcher);
    // Sends the queued events: OnTriggerEnter to the behaviours on each
    // side's collider object and on its body's object, OnCollisionEnter to
    // the behaviours on each side's body object (or collider object when
    // static). Disabled behaviours hear them too, so a callback may enable
    // one; inactive objects do not. An event whose colliders have left the
    // world meanwhile (a ring collected by the previous call) is dropped.
    void Dispatch();
    // The collider left the world: its pairs end now, so coming back is a new entry.
    void Forget(uint32_t serial);
    void Clear();


private:
    static constexpr int kMaxContacts = 4;  // Bullet's manifold size

    struct Pair {
        uint64_t key;
        ColliderProxy* first;   // the trigger, or the collider of body 0
        ColliderProxy* second;  // the other
        const btPersistentManifold* manifold;
    };
    struct TriggerEvent {
        Ref<Collider> trigger;
        Ref<Collider> other;
    };
    struct ContactData {
        Vector3 point;
        Vector3 normalOnFirst;  // from second towards first
        float separation;
    };
    struct CollisionEvent {
        Ref<Collider> first;
        Ref<Collider> second;
        Vector3 firstVelocity;   // at the contact, before the step
        Vector3 secondVelocity;
        Vector3 impulseOnFirst;
        ContactData contacts[kMaxContacts];
        int contactCount;
    };

    static void SortByKey(std::vector<Pair>& pairs);
    // Appends to `entered` the pairs of `current` missing from `previous`,
    // then makes `previous` the keys of `current`.
    static void Diff(const std::vector<Pair>& current, std::vector<uint64_t>& previous, std::vector<const Pair*>& entered);
    CollisionEvent MakeCollisionEvent(const Pair& pair) const;

    void SendTrigger(GameObject* receiver, const TriggerEvent& e, bool toTriggerSide);
    void SendCollision(GameObject* receiver, const CollisionEvent& e, bool toFirst);
    bool Live(const TriggerEvent& e) const;
    bool Live(const CollisionEvent& e) const;
    void GatherBehaviours(GameObject* receiver);

    std::vector<Pair> triggers_;
    std::vector<Pair> collisions_;
    std::vector<uint64_t> previousTriggers_;
    std::vector<uint64_t> previousCollisions_;
    std::vector<const Pair*> entered_;
    std::vector<TriggerEvent> triggerEvents_;
    std::vector<CollisionEvent> collisionEvents_;
    std::vector<ObjectHandle> receivers_;
    Collision collision_;  // filled for each side of a collision event
};

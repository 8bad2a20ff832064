/*
 * Turns Bullet's contacts into enter callbacks, sent when a pair starts touching and not while it
 * goes on. Collect sorts the manifolds into trigger and solid pairs, compares their keys with
 * those of the previous call and stores an event for each new pair. Dispatch later sends the
 * stored events to the behaviours on both sides. Events copy their numbers out of the manifolds
 * and pile up until Dispatch, so Collect may run several times before it. Forget and Clear drop
 * remembered pairs, which can then enter again.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BodyProxy.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderProxy.h"
#include "engine/physics/Rigidbody.h"

using namespace BulletMath;

namespace {
// The first serial fills the high half: serials 3 and 7 give 3 * 2^32 + 7 = 12884901895.
uint64_t Key(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

// Bullet also keeps points whose surfaces are still a small gap apart; a trigger needs one that
// really touches.
bool Overlapping(const btPersistentManifold& m) {
    for (int i = 0; i < m.getNumContacts(); ++i)
        if (m.getContactPoint(i).getDistance() <= 0) return true;
    return false;
}

// Velocity of a body's point before the step; statics stand still.
Vector3 PreStepVelocity(const ColliderProxy* p, const Vector3& point) {
    const BodyProxy* b = p->body;
    // Kinematic bodies count as standing still too. Otherwise a point moves with the centre plus
    // the spin: 2 rad/s about z, 3 m out along x, adds 6 m/s along y.
    if (!b || b->kinematic) return Vec3::zero;
    return b->preVelocity + Vec3::Cross(b->preAngularVelocity, point - b->preCenter);
}

// An event can wait while its collider is destroyed or disabled, so this is asked again at
// delivery.
bool InWorld(const Ref<Collider>& c) {
    const Collider* p = c.get();
    return p && p->isActiveAndEnabled();
}

GameObject* BodyObject(Collider* c) {
    Rigidbody* rb = c->attachedRigidbody();
    return rb ? rb->gameObject : c->gameObject;
}
}  // namespace

ContactTracker::ContactTracker() {
    // Room for a busy level, so that steady steps never grow them.
    constexpr std::size_t kPairs = 256;
    triggers_.reserve(kPairs);
    collisions_.reserve(kPairs);
    previousTriggers_.reserve(kPairs);
    previousCollisions_.reserve(kPairs);
    entered_.reserve(kPairs);
    triggerEvents_.reserve(kPairs);
    collisionEvents_.reserve(kPairs);
    receivers_.reserve(64);
    collision_.contacts.reserve(kMaxContacts);
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    triggers_.clear();
    collisions_.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // A manifold can exist without points, and reading point 0 below needs one.
        if (m->getNumContacts() == 0) continue;
        auto* owner0 = static_cast<CollisionOwner*>(m->getBody0()->getUserPointer());
        auto* owner1 = static_cast<CollisionOwner*>(m->getBody1()->getUserPointer());
        if (!owner0 || !owner1) continue;
        // One manifold holds the contacts of one pair of compound children.
        const btManifoldPoint& first = m->getContactPoint(0);
        ColliderProxy* a = owner0->ColliderAt(first.m_index0);
        ColliderProxy* b = owner1->ColliderAt(first.m_index1);
        if (!a || !b) continue;
        const bool aTrigger = a->placement == ColliderProxy::Placement::Trigger;
        const bool bTrigger = b->placement == ColliderProxy::Placement::Trigger;
        if (aTrigger && bTrigger) continue;
        if (aTrigger || bTrigger) {
            if (!Overlapping(*m)) continue;
            ColliderProxy* trigger = aTrigger ? a : b;
            ColliderProxy* other = aTrigger ? b : a;
            // The trigger comes first in both key and pair. Pairs of two triggers were skipped
            // above, so the roles are clear.
            triggers_.push_back({Key(trigger->serial, other->serial), trigger, other, m});
        } else {
            // The smaller serial leads the key, so the pair matches whichever way round Bullet
            // reports it. The pair itself keeps Bullet's order, which the contact normals depend
            // on.
            collisions_.push_back({Key(std::min(a->serial, b->serial), std::max(a->serial, b->serial)), a, b, m});
        }
    }
    SortByKey(triggers_);
    SortByKey(collisions_);

    // entered_ points into the pair lists, so its events must be made before those lists change.
    entered_.clear();
    Diff(triggers_, previousTriggers_, entered_);
    for (const Pair* p : entered_) triggerEvents_.push_back({p->first->collider, p->second->collider});

    entered_.clear();
    Diff(collisions_, previousCollisions_, entered_);
    for (const Pair* p : entered_) collisionEvents_.push_back(MakeCollisionEvent(*p));
}

void ContactTracker::SortByKey(std::vector<Pair>& pairs) {
    std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

// Walks two sorted lists side by side, so both must be in key order. With previous {5, 9} and
// current {5, 7, 7, 9}, only the first 7 enters, and previous becomes {5, 7, 9}. A pair missing
// from current is dropped, and enters anew when it returns.
void ContactTracker::Diff(const std::vector<Pair>& current, std::vector<uint64_t>& previous,
                          std::vector<const Pair*>& entered) {
    std::size_t j = 0;
    for (std::size_t i = 0; i < current.size(); ++i) {
        const uint64_t key = current[i].key;
        if (i > 0 && current[i - 1].key == key) continue;
        while (j < previous.size() && previous[j] < key) ++j;
        if (j == previous.size() || previous[j] != key) entered.push_back(&current[i]);
    }
    previous.clear();
    for (std::size_t i = 0; i < current.size(); ++i)
        if (i == 0 || current[i - 1].key != current[i].key) previous.push_back(current[i].key);
}

ContactTracker::CollisionEvent ContactTracker::MakeCollisionEvent(const Pair& pair) const {
    CollisionEvent e{};
    e.first = pair.first->collider;
    e.second = pair.second->collider;
    const btPersistentManifold& m = *pair.manifold;
    Vector3 mean(0, 0, 0);
    // Points past kMaxContacts are left out, of the impulse sum and the mean as well.
    e.contactCount = std::min(m.getNumContacts(), kMaxContacts);
    for (int i = 0; i < e.contactCount; ++i) {
        const btManifoldPoint& pt = m.getContactPoint(i);
        ContactData& c = e.contacts[i];
        c.point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
        // Bullet's normal on B points towards A, and A is the pair's first collider.
        c.normalOnFirst = FromBt(pt.m_normalWorldOnB);
        c.separation = pt.getDistance();
        e.impulseOnFirst += c.normalOnFirst * pt.getAppliedImpulse();
        mean += c.point;
    }
    if (e.contactCount > 0) mean /= static_cast<float>(e.contactCount);
    // Both velocities are taken at the mean contact point, so that spin counts.
    e.firstVelocity = PreStepVelocity(pair.first, mean);
    e.secondVelocity = PreStepVelocity(pair.second, mean);
    return e;
}

void ContactTracker::Dispatch() {
    // Callbacks may add colliders and start new pairs, but never step; the
    // lists below are only read here.
    for (std::size_t i = 0; i < triggerEvents_.size(); ++i) {
        const TriggerEvent e = triggerEvents_[i];
        if (!Live(e)) continue;
        GameObject* triggerObject = e.trigger->gameObject;
        GameObject* triggerBody = BodyObject(e.trigger.get());
        GameObject* otherObject = e.other->gameObject;
        GameObject* otherBody = BodyObject(e.other.get());
        // Trigger events go to the collider's own object and also to its body's object when that
        // is another one. Collisions below go to the body's object only.
        SendTrigger(triggerObject, e, true);
        if (triggerBody != triggerObject) SendTrigger(triggerBody, e, true);
        SendTrigger(otherObject, e, false);
        if (otherBody != otherObject) SendTrigger(otherBody, e, false);
    }
    for (std::size_t i = 0; i < collisionEvents_.size(); ++i) {
        const CollisionEvent& e = collisionEvents_[i];
        if (!Live(e)) continue;
        SendCollision(BodyObject(e.first.get()), e, true);
        // The first side's callbacks may have removed a collider, and BodyObject needs a living
        // one.
        if (Live(e)) SendCollision(BodyObject(e.second.get()), e, false);
    }
    triggerEvents_.clear();
    collisionEvents_.clear();
}

bool ContactTracker::Live(const TriggerEvent& e) const { return InWorld(e.trigger) && InWorld(e.other); }
bool ContactTracker::Live(const CollisionEvent& e) const { return InWorld(e.first) && InWorld(e.second); }

// Handles are gathered instead of pointers, since a callback may add or destroy components while
// the list is being walked.
void ContactTracker::GatherBehaviours(GameObject* receiver) {
    receivers_.clear();
    for (const auto& c : receiver->components())
        if (dynamic_cast<Behaviour*>(c.get())) receivers_.push_back(c->handle());
}

void ContactTracker::SendTrigger(GameObject* receiver, const TriggerEvent& e, bool toTriggerSide) {
    if (!receiver || !receiver->activeInHierarchy()) return;
    const ObjectHandle receiverHandle = receiver->handle();
    GatherBehaviours(receiver);
    for (std::size_t i = 0; i < receivers_.size(); ++i) {
        auto* b = static_cast<Behaviour*>(Object::Lookup(receivers_[i]));
        // The receiver's handle is looked up before the receiver is used, because an earlier
        // callback may have destroyed it. The cast above relies on GatherBehaviours taking only
        // behaviours.
        if (!b || !Object::Lookup(receiverHandle) || !receiver->activeInHierarchy() || !Live(e)) continue;
        b->OnTriggerEnter(toTriggerSide ? *e.other : *e.trigger);
    }
}

void ContactTracker::SendCollision(GameObject* receiver, const CollisionEvent& e, bool toFirst) {
    if (!receiver || !receiver->activeInHierarchy()) return;
    Collider* self = toFirst ? e.first.get() : e.second.get();
    Collider* other = toFirst ? e.second.get() : e.first.get();
    // The event is stored from the first side, so the second gets normals and impulse reversed:
    // (0, 1, 0) becomes (0, -1, 0).
    const float sign = toFirst ? 1.0f : -1.0f;
    Collision& c = collision_;
    c.collider = other;
    c.rigidbody = other->attachedRigidbody();
    c.gameObject = BodyObject(other);
    c.transform = c.gameObject->transform;
    // Other minus self: if the first falls at (0, -3, 0) onto a resting second, the first reads
    // (0, 3, 0) and the second (0, -3, 0).
    c.relativeVelocity = toFirst ? e.secondVelocity - e.firstVelocity : e.firstVelocity - e.secondVelocity;
    c.impulse = e.impulseOnFirst * sign;
    c.contacts.clear();
    for (int i = 0; i < e.contactCount; ++i)
        c.contacts.push_back({e.contacts[i].point, e.contacts[i].normalOnFirst * sign, e.contacts[i].separation, self, other});

    const ObjectHandle receiverHandle = receiver->handle();
    GatherBehaviours(receiver);
    for (std::size_t i = 0; i < receivers_.size(); ++i) {
        auto* b = static_cast<Behaviour*>(Object::Lookup(receivers_[i]));
        if (!b || !Object::Lookup(receiverHandle) || !receiver->activeInHierarchy() || !Live(e)) continue;
        b->OnCollisionEnter(c);
    }
}

// Drops the pairs with this serial in either half of the key, so a collider that comes back
// reports its contacts again. remove_if keeps the order of the rest, which Diff relies on. Waiting
// events stay, and Live screens them.
void ContactTracker::Forget(uint32_t serial) {
    auto mentions = [serial](uint64_t key) {
        return static_cast<uint32_t>(key >> 32) == serial || static_cast<uint32_t>(key) == serial;
    };
    previousTriggers_.erase(std::remove_if(previousTriggers_.begin(), previousTriggers_.end(), mentions),
                            previousTriggers_.end());
    previousCollisions_.erase(std::remove_if(previousCollisions_.begin(), previousCollisions_.end(), mentions),
                              previousCollisions_.end());
}

// Waiting events go undelivered, and pairs still touching at the next Collect count as new.
void ContactTracker::Clear() {
    triggers_.clear();
    collisions_.clear();
    previousTriggers_.clear();
    previousCollisions_.clear();
    triggerEvents_.clear();
    collisionEvents_.clear();
}

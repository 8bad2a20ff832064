#pragma once
// Records the trigger and collision callbacks its object receives.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

class ContactRecorder : public Behaviour {
public:
    struct Entry {
        Ref<Collider> other;
        std::string tag;  // the other collider's tag at the call
        int32_t layer;    // the other collider's object's layer at the call
    };
    std::vector<Entry> triggers;
    std::vector<Collision> collisions;

    void OnTriggerEnter(Collider& other) override { triggers.push_back({&other, other.tag(), other.gameObject->layer}); }
    void OnCollisionEnter(const Collision& c) override { collisions.push_back(c); }
};

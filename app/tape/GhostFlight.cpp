/*
 * Builds a see-through copy of an aeroplane's look and moves it along a recorded tape. Create
 * makes a root that carries the behaviour and a child that carries the meshes, then poses the pair
 * once. From then on FixedUpdate only keeps the clock in released_ and flown_, and LateUpdate
 * turns that clock into a tape step, a visibility and a transform.
 */
#include "app/tape/GhostFlight.h"

#include <algorithm>

#include "app/tape/BestFlights.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace {
constexpr int32_t kIgnoreRaycastLayer = 2;
}

GhostFlight* GhostFlight::Create(const GameObject& look, std::shared_ptr<const FlightTape> tape, Rigidbody* player) {
    if (!tape || tape->poses.empty()) return nullptr;
    GameObject* root = GameObject::Create("Ghost");
    root->layer = kIgnoreRaycastLayer;
    // The meshes hang on a child so that LateUpdate can switch them off while the root, with this
    // behaviour on it, stays active.
    GameObject* copy = GameObject::Create("Look", root->transform);
    copy->layer = kIgnoreRaycastLayer;
    copy->transform->localScale(look.transform->localScale());
    CopyLook(look, copy->transform);
    auto* ghost = root->AddComponent<GhostFlight>();
    ghost->tape_ = std::move(tape);
    ghost->player_ = player;
    ghost->look_ = copy;
    ghost->LateUpdate();
    return ghost;
}

// Only the meshes come along: no body, collider, sound or script of the aeroplane.
void GhostFlight::CopyLook(const GameObject& from, Transform* to) {
    if (const auto* mesh = from.GetComponent<MeshRenderer>()) {
        auto* r = to->gameObject->AddComponent<MeshRenderer>();
        r->mesh = mesh->mesh;
        r->size = mesh->size;
        r->radius = mesh->radius;
        r->tubeRadius = mesh->tubeRadius;
        r->height = mesh->height;
        r->segments = mesh->segments;
        r->rings = mesh->rings;
        r->material = mesh->material;
        r->material.color.a *= kAlpha;
        r->material.transparent = true;
        r->enabled(mesh->enabled());
    }
    for (Transform* child : from.transform->children()) {
        const GameObject& part = *child->gameObject;
        // A part that is inactive at this moment is left out for good, with everything below it.
        if (!part.activeSelf()) continue;
        GameObject* copy = GameObject::Create(part.name, to);
        copy->layer = kIgnoreRaycastLayer;
        copy->transform->localPosition(child->localPosition());
        copy->transform->localRotation(child->localRotation());
        copy->transform->localScale(child->localScale());
        CopyLook(part, copy->transform);
    }
}

double GhostFlight::tapeStep() const {
    const uint32_t takeOff = tape_->releaseStep == FlightTape::kNone ? 0 : tape_->releaseStep;
    // Before take-off: the step just before the tape's own, the aeroplane at rest.
    if (!released_) return takeOff > 0 ? takeOff - 1 : 0;
    // flown_ is at least 1 here, because FixedUpdate sets released_ and counts in the same call.
    // With take-off at step 120 the ghost waits at 119, then shows 120 on the first counted step.
    return static_cast<double>(takeOff + flown_ - 1);
}

void GhostFlight::FixedUpdate() {
    const Rigidbody* body = player_.get();
    if (!released_ && body && !body->isKinematic()) released_ = true;
    if (released_) ++flown_;
}

void GhostFlight::LateUpdate() {
    const uint32_t takeOff = tape_->releaseStep == FlightTape::kNone ? 0 : tape_->releaseStep;
    // With 500 steps and take-off at 120, flown_ 380 shows step 499, the last one, and 381 is
    // over.
    const bool over = released_ && takeOff + flown_ > tape_->stepCount;
    // Switched off in the settings, it vanishes at once and flies on unseen.
    const bool seen = !over && BestFlights::GhostsOn();
    if (GameObject* look = look_.get(); look && look->activeSelf() != seen) look->SetActive(seen);
    if (over) return;
    Vector3 position;
    Quaternion rotation;
    if (!tape_->PoseAt(tapeStep(), position, rotation)) return;
    transform->position(position);
    transform->rotation(rotation);
}

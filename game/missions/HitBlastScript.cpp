/*
 * Turns a hard hit on an obstacle into a wreck and a delayed level failure. OnCollisionEnter
 * filters the contact by speed, tag and the level controller's state, swaps the flown aeroplane
 * for a copy of its wreck and starts FailAfterTheWreck, which reports to the controller. `once` is
 * set before the swap, so later contacts end at the first test.
 */
#include "game/missions/HitBlastScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene_io/Instantiate.h"
#include "game/play/GameHandler.h"

namespace {
// Tries the collider the event names first, then thisCollider of each contact point; null
// colliders are passed over.
bool TouchesThePlayer(const Collision& collision) {
    if (collision.collider && collision.collider->CompareTag("Player")) return true;
    for (const ContactPoint& contact : collision.contacts)
        if (contact.thisCollider && contact.thisCollider->CompareTag("Player")) return true;
    return false;
}
}  // namespace

void HitBlastScript::OnCollisionEnter(const Collision& collision) {
    // The limit itself is harmless: a hit at exactly 10 m/s is ignored, one at 10.5 m/s goes on.
    if (once || Vec3::Magnitude(collision.relativeVelocity) <= kCrashSpeed) return;
    if (!TouchesThePlayer(collision)) return;
    GameHandler* gh = GameHandler::gh.get();
    if (!gh) {
        Debug::LogWarning("obstacle '" + gameObject->Path() + "' hit with no level controller in the scene");
        return;
    }
    // Up to here `once` is untouched, so a hit ignored for any of these reasons leaves the
    // obstacle armed.
    if (gh->CompletionStarted()) return;
    once = true;

    GameObject* plane = gh->CurrentPlane();
    if (plane) {
        if (auto* body = plane->GetComponent<Rigidbody>()) body->isKinematic(true);
        plane->SetActive(false);
        // A negative PlaneNo turns into a huge unsigned number here, so the single size test below
        // rejects it just like an index past the end.
        const auto index = static_cast<std::size_t>(gh->PlaneNo);
        GameObject* wreck = index < gh->DestroyedPlanes.size() ? gh->DestroyedPlanes[index].get() : nullptr;
        if (wreck) {
            // The templates wait inactive in the scene; the copy is what shows.
            GameObject* copy = Instantiate(wreck, plane->transform->position(), plane->transform->rotation());
            copy->SetActive(true);
        } else {
            Debug::LogWarning("no wreck for aeroplane " + std::to_string(gh->PlaneNo) + " in DestroyedPlanes");
        }
    }
    StartCoroutine(FailAfterTheWreck());
    Debug::LogError("Hit");
}

Routine HitBlastScript::FailAfterTheWreck() {
    co_await WaitForSecondsRealtime(3);
    // Looked up again, since the controller may have gone during the wait.
    if (GameHandler* gh = GameHandler::gh.get()) gh->LevelFailed();
}

template <>
const bool ComponentTable<HitBlastScript>::registered = ComponentRegistration<HitBlastScript>("HitBlastScript")
                            .Field("once", &HitBlastScript::once)
                            .Field("audioSource", &HitBlastScript::audioSource)
                            .Commit();

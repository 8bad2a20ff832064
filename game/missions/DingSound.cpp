/*
 * Plays the object's own audio source when a collider tagged Player enters the trigger; other
 * colliders are ignored.
 */
#include "game/missions/DingSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/physics/Collider.h"

void DingSound::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (auto* chime = GetComponent<AudioSource>()) chime->Play();
}

template <>
const bool ComponentTable<DingSound>::registered = ComponentRegistration<DingSound>("DingSound").Commit();

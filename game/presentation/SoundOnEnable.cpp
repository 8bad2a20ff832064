/*
 * Starts the referenced source directly, so SoundManager's volumes are not applied here; an empty
 * reference plays nothing.
 */
#include "game/presentation/SoundOnEnable.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"

void SoundOnEnable::OnEnable() {
    if (AudioSource* source = audioSource.get()) source->Play();
}

template <>
const bool ComponentTable<SoundOnEnable>::registered =
    ComponentRegistration<SoundOnEnable>("SoundOnEnable").Field("audioSource", &SoundOnEnable::audioSource).Commit();

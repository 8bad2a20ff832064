/*
 * Static accessors that forward the listener's volume and pause to the current AudioSystem.
 * Without a running runtime the getters report full volume and not paused, and the setters do
 * nothing.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/reflect/TypeRegistry.h"

template <>
const bool ComponentTable<AudioListener>::registered = ComponentRegistration<AudioListener>("AudioListener").Commit();

float AudioListener::volume() {
    AudioSystem* sys = AudioSystem::Current();
    return sys ? sys->masterVolume() : 1.0f;
}

void AudioListener::volume(float v) {
    if (AudioSystem* sys = AudioSystem::Current()) sys->masterVolume(v);
}

bool AudioListener::pause() {
    AudioSystem* sys = AudioSystem::Current();
    return sys && sys->paused();
}

void AudioListener::pause(bool p) {
    if (AudioSystem* sys = AudioSystem::Current()) sys->paused(p);
}

#pragma once
// Plays one audio source, at its own volume, each time it is enabled.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class AudioSource;

class SoundOnEnable : public Behaviour {
public:
    Ref<AudioSource> audioSource;

    void OnEnable() override;
};

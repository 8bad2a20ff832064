#pragma once
// Where sounds go: a mixer on a real audio device, or a recorder. A voice is
// one playing instance of a clip, owned by an AudioSource; ids are never reused.
// Volumes are 0..1 and already include the listener's master volume.

#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"

class AudioBackend {
public:
    using Voice = uint32_t;  // 0: none
    virtual ~AudioBackend() = default;

    // Starts the clip from its beginning; 0 when it cannot play.
    // `sourcePath` names the source's object, for logs and recordings.
    virtual Voice Play(const AudioClip& clip, float volume, bool loop, float pitch, const std::string& sourcePath) = 0;
    // Readies the clip for its first play (the mixer converts it to the
    // device's format), so that play costs no more than the others.
    virtual void Prepare(const AudioClip& clip) {}
    virtual void Pause(Voice voice) = 0;
    virtual void UnPause(Voice voice) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    // Playing or paused, and not yet at its end (a looping voice never ends).
    virtual bool IsAlive(Voice voice) = 0;
};

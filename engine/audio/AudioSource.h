#pragma once
// A sound player on an object. `clip` is a content-relative WAV path resolved
// through the AudioSystem's clip cache when played.
//
// Like common engines: a disabled source (or one on an inactive object) is
// silent: Play does nothing, and disabling or deactivating stops it. With
// playOnAwake the source plays each time it becomes enabled. Volume and mute
// changes apply at once to a playing sound.

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Behaviour.h"

class AudioSource : public Behaviour {
public:
    std::string clip;         // content-relative path, e.g. "sounds/ring_ding.wav"; empty: none
    bool loop = false;
    bool playOnAwake = false;
    float pitch = 1;          // playback speed; the mixer back end ignores it

    AudioSource() = default;
    AudioSource(const AudioSource& o);

    float volume() const { return volume_; }
    void volume(float v);     // clamped to 0..1
    bool mute() const { return mute_; }
    void mute(bool m);

    // From the start; a playing sound restarts.
    void Play();
    // The given clip once, beside whatever plays; Stop ends it too.
    void PlayOneShot(const std::string& clipPath, float volumeScale = 1);
    void Pause();
    void UnPause();
    void Stop();
    // Sounding now: started, not paused, not at its end.
    bool isPlaying() const;

    // Loads the clip and readies it for the back end while the scene loads,
    // not at the first play in the middle of a frame.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The volume handed to the back end: own volume, mute and the listener's volume.
    float EffectiveVolume(float scale = 1) const;

    // Called by the AudioSystem when the listener's volume or pause changes.
    void ApplyVolume();
    void ListenerPauseChanged(bool listenerPaused);

private:
    void StartVoice();
    void StopVoices();
    // Drops voices of a replaced back end and ones that ran to their end.
    void Prune() const;
    struct OneShot {
        AudioBackend::Voice voice = 0;
        float scale = 1;
    };
    mutable AudioBackend::Voice voice_ = 0;
    mutable std::vector<OneShot> oneShots_;
    float volume_ = 1;
    bool mute_ = false;
    bool paused_ = false;
    mutable int generation_ = -1;  // AudioSystem::generation() the voices belong to
    std::string path_;             // the object's path as last handed to the back end; its room is reused
};

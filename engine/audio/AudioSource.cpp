/*
 * Plays a clip as one main voice plus overlapping one-shots, held as handles into the
 * AudioSystem's current back end. Code that acts on stored handles calls Prune first, which drops
 * those that ended or belong to a replaced back end. The source's own pause and the listener's
 * pause are kept apart, and the main voice sounds only while neither is set; one-shots follow the
 * listener's pause alone.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

// Volume and mute are registered through their accessors, so a value set this way is clamped and
// reaches a playing voice, which a plain field write would not do.
template <>
const bool ComponentTable<AudioSource>::registered =
    ComponentRegistration<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("pitch", &AudioSource::pitch)
        .Property<float>("volume", [](const AudioSource& s) { return s.volume(); },
                         [](AudioSource& s, float v) { s.volume(v); })
        .Property<bool>("mute", [](const AudioSource& s) { return s.mute(); }, [](AudioSource& s, bool m) { s.mute(m); })
        .Op("Play", &AudioSource::Play)
        .Op("Pause", &AudioSource::Pause)
        .Op("UnPause", &AudioSource::UnPause)
        .Op("Stop", &AudioSource::Stop)
        .Commit();

// Copies the settings only. Voices, pause state and generation start fresh, otherwise the copy
// could stop or change sounds the original started.
AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o), clip(o.clip), loop(o.loop), playOnAwake(o.playOnAwake), pitch(o.pitch), volume_(o.volume_),
      mute_(o.mute_) {}

// The factors multiply: volume 0.5, scale 0.5 and master 0.8 give 0.2.
float AudioSource::EffectiveVolume(float scale) const {
    if (mute_) return 0;
    AudioSystem* sys = AudioSystem::Current();
    return volume_ * scale * (sys ? sys->masterVolume() : 1.0f);
}

void AudioSource::Prune() const {
    AudioSystem* sys = AudioSystem::Current();
    // The generation is checked before any handle is used: a new back end numbers its voices from
    // 1 again, so an old handle could name another source's sound.
    if (!sys || generation_ != sys->generation()) {
        voice_ = 0;
        oneShots_.clear();
        return;
    }
    AudioBackend& b = sys->backend();
    if (voice_ && !b.IsAlive(voice_)) voice_ = 0;
    std::erase_if(oneShots_, [&b](const OneShot& o) { return !b.IsAlive(o.voice); });
}

void AudioSource::volume(float v) {
    v = Mathf::Clamp01(v);
    if (v == volume_) return;
    volume_ = v;
    ApplyVolume();
}

void AudioSource::mute(bool m) {
    if (m == mute_) return;
    mute_ = m;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    Prune();
    AudioSystem* sys = AudioSystem::Current();
    if (!sys) return;
    if (voice_) sys->backend().SetVolume(voice_, EffectiveVolume());
    for (const OneShot& o : oneShots_) sys->backend().SetVolume(o.voice, EffectiveVolume(o.scale));
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    StartVoice();
}

// A clip that cannot be fetched returns before the old voice is stopped, so the current sound then
// plays on. One-shots are not touched by a restart.
void AudioSource::StartVoice() {
    AudioSystem* sys = AudioSystem::Current();
    if (!sys) return;
    std::shared_ptr<AudioClip> c = sys->clips().Get(clip);
    if (!c) return;
    Prune();
    if (voice_) sys->backend().Stop(voice_);
    generation_ = sys->generation();
    gameObject->WritePath(path_);
    voice_ = sys->backend().Play(*c, EffectiveVolume(), loop, pitch, path_);
    paused_ = false;
    // A sound started while the listener is paused is held at once and resumes through
    // ListenerPauseChanged.
    if (voice_ && sys->paused()) sys->backend().Pause(voice_);
    sys->Register(this);
}

void AudioSource::PlayOneShot(const std::string& clipPath, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    AudioSystem* sys = AudioSystem::Current();
    if (!sys) return;
    std::shared_ptr<AudioClip> c = sys->clips().Get(clipPath);
    if (!c) return;
    Prune();
    // With no handles left the source can adopt the current generation; if some survived Prune, it
    // already matches.
    if (!voice_ && oneShots_.empty()) generation_ = sys->generation();
    gameObject->WritePath(path_);
    AudioBackend::Voice v = sys->backend().Play(*c, EffectiveVolume(volumeScale), false, pitch, path_);
    if (!v) return;
    if (sys->paused()) sys->backend().Pause(v);
    oneShots_.push_back({v, volumeScale});
    sys->Register(this);
}

void AudioSource::Pause() {
    Prune();
    if (!voice_ || paused_) return;
    paused_ = true;
    AudioSystem* sys = AudioSystem::Current();
    // Prune zeroes voice_ when there is no system, so a voice that got this far means sys is not
    // null. Under a listener pause the back end already holds the voice, and only the flag
    // changes.
    if (!sys->paused()) sys->backend().Pause(voice_);
}

void AudioSource::UnPause() {
    Prune();
    if (!voice_ || !paused_) return;
    paused_ = false;
    AudioSystem* sys = AudioSystem::Current();
    if (!sys->paused()) sys->backend().UnPause(voice_);
}

void AudioSource::ListenerPauseChanged(bool listenerPaused) {
    Prune();
    AudioSystem* sys = AudioSystem::Current();
    if (!sys) return;
    AudioBackend& b = sys->backend();
    auto apply = [&](AudioBackend::Voice v) { listenerPaused ? b.Pause(v) : b.UnPause(v); };
    // A voice paused by its own Pause stays paused when the listener resumes.
    if (voice_ && !paused_) apply(voice_);
    for (const OneShot& o : oneShots_) apply(o.voice);
}

void AudioSource::Stop() { StopVoices(); }

void AudioSource::StopVoices() {
    Prune();
    AudioSystem* sys = AudioSystem::Current();
    if (sys) {
        if (voice_) sys->backend().Stop(voice_);
        for (const OneShot& o : oneShots_) sys->backend().Stop(o.voice);
    }
    voice_ = 0;
    oneShots_.clear();
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    Prune();
    if (!voice_ || paused_) return false;
    AudioSystem* sys = AudioSystem::Current();
    return sys && !sys->paused();
}

void AudioSource::Awake() {
    AudioSystem* sys = AudioSystem::Current();
    if (!sys || clip.empty()) return;
    if (std::shared_ptr<AudioClip> c = sys->clips().Get(clip)) sys->backend().Prepare(*c);
}

void AudioSource::OnEnable() {
    if (playOnAwake) StartVoice();
}

void AudioSource::OnDisable() { StopVoices(); }

// Unregisters after stopping, so the system's list keeps no entry for a destroyed source.
void AudioSource::OnDestroy() {
    StopVoices();
    if (AudioSystem* sys = AudioSystem::Current()) sys->Unregister(this);
}

/*
 * Owns the back end and the global volume and pause, and pushes changes of these to the registered
 * sources. Sources register when they start a sound and compare generation() to notice that the
 * back end was replaced.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::Current() {
    Runtime* rt = Runtime::TryCurrent();
    return rt ? &rt->GetOrAddSystem<AudioSystem>() : nullptr;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    backend_ = std::move(backend);
    // Sources are not called here: the new generation makes them drop their old handles at their
    // next Prune, and they register again when they next play.
    ++generation_;
    sources_.clear();
}

NullAudioBackend* AudioSystem::nullBackend() { return dynamic_cast<NullAudioBackend*>(backend_.get()); }

// Keeps one entry per source, so a master change reaches it once however often it plays.
void AudioSystem::Register(AudioSource* source) {
    for (const auto& s : sources_)
        if (s.get() == source) return;
    sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    std::erase_if(sources_, [source](const Ref<AudioSource>& s) { return !s || s.get() == source; });
}

void AudioSystem::masterVolume(float v) {
    v = Mathf::Clamp01(v);
    if (v == masterVolume_) return;
    // Stored before the loop, because ApplyVolume reads the master volume back from this system.
    // The loop walks a copy, so a change to sources_ during the calls cannot invalidate it.
    masterVolume_ = v;
    auto sources = sources_;
    for (const auto& s : sources)
        if (AudioSource* src = s.get()) src->ApplyVolume();
}

void AudioSystem::paused(bool p) {
    if (p == paused_) return;
    paused_ = p;
    auto sources = sources_;
    for (const auto& s : sources)
        if (AudioSource* src = s.get()) src->ListenerPauseChanged(p);
}

#pragma once
// Holds the audio back end (the null recorder unless the app installs the
// mixer), the clip cache and the listener's master volume and pause.

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

class AudioSource;
class NullAudioBackend;

class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    // The running runtime's audio system, created on first use; null without a runtime.
    static AudioSystem* Current();

    AudioBackend& backend() { return *backend_; }
    // Replaces the back end; sounds of the old one are dropped.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // The recorder when it is the back end, else null.
    NullAudioBackend* nullBackend();

    AudioClipCache& clips() { return clips_; }

    float masterVolume() const { return masterVolume_; }
    void masterVolume(float v);
    bool paused() const { return paused_; }
    void paused(bool p);

    // Sources register while they have a voice, so master changes reach them.
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    // Bumped by SetBackend; a source's voice from an older back end is stale.
    int generation() const { return generation_; }

private:
    std::unique_ptr<AudioBackend> backend_;
    AudioClipCache clips_;
    std::vector<Ref<AudioSource>> sources_;
    float masterVolume_ = 1;
    bool paused_ = false;
    int generation_ = 0;
};

#pragma once
// A back end that plays through another one and tells the run monitor of
// every play: the window's mixer, so `--events` and `sound` conditions work
// with real sound too.

#include <memory>

#include "engine/audio/AudioBackend.h"

class RunMonitor;

class RecordingAudioBackend : public AudioBackend {
public:
    RecordingAudioBackend(std::unique_ptr<AudioBackend> inner, RunMonitor& monitor)
        : inner_(std::move(inner)), monitor_(monitor) {}

    Voice Play(const AudioClip& clip, float volume, bool loop, float pitch, const std::string& sourcePath) override;
    void Prepare(const AudioClip& clip) override { inner_->Prepare(clip); }
    void Pause(Voice voice) override { inner_->Pause(voice); }
    void UnPause(Voice voice) override { inner_->UnPause(voice); }
    void Stop(Voice voice) override { inner_->Stop(voice); }
    void SetVolume(Voice voice, float volume) override { inner_->SetVolume(voice, volume); }
    bool IsAlive(Voice voice) override { return inner_->IsAlive(voice); }

private:
    std::unique_ptr<AudioBackend> inner_;
    RunMonitor& monitor_;
};

#pragma once
// Plays through SDL2_mixer: one mixer channel per playing voice (more are
// allocated when all are busy). Pitch is not supported by the mixer and is
// ignored. Open() needs SDL's audio subsystem.

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

class MixerAudioBackend : public AudioBackend {
public:
    MixerAudioBackend() = default;
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    // Opens the audio device; false (with a message logged) when there is none.
    bool Open();

    Voice Play(const AudioClip& clip, float volume, bool loop, float pitch, const std::string& sourcePath) override;
    void Prepare(const AudioClip& clip) override {
        if (open_) ChunkFor(clip);
    }
    void Pause(Voice voice) override;
    void UnPause(Voice voice) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsAlive(Voice voice) override;

private:
    int ChannelOf(Voice voice) const;
    Mix_Chunk* ChunkFor(const AudioClip& clip);

    bool open_ = false;
    int deviceFrequency_ = 0;
    Uint16 deviceFormat_ = 0;
    int deviceChannels_ = 0;
    std::map<std::string, Mix_Chunk*> chunks_;  // converted to the device format
    std::vector<std::vector<Uint8>> buffers_;   // the memory behind the chunks
    std::map<Voice, int> channels_;             // voice -> channel
    std::vector<Voice> owner_;                  // channel -> voice playing on it
    Voice next_ = 1;
};

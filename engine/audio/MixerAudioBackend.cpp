/*
 * Maps voice ids to SDL_mixer channels and plays clips converted once to the device's format. Open
 * must succeed before Play gives a voice. channels_ and owner_ record the link in both directions,
 * and a voice counts as current only while the two agree, which lets channels be reused without
 * old ids controlling new sounds.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <SDL.h>

#include "engine/core/Debug.h"

namespace {
constexpr int kInitialChannels = 16;
// The rate every clip the game ships is made at (content/sounds/README.md).
// Mixing at it means no clip is resampled when it first plays: at 44,100 Hz
// the gameplay music alone took 19 ms of its scene's load to convert. A
// clip made at another rate is still converted, once.
constexpr int kMixRate = 22050;
// Samples per device buffer: 23 ms at that rate, the latency 1024 samples
// gave at 44,100 Hz.
constexpr int kBufferSamples = 512;

// Scales 0..1 to the mixer's 0..128 and rounds to nearest: 0.2 becomes 25.6, then 26.
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

MixerAudioBackend::~MixerAudioBackend() {
    if (!open_) return;
    // Channels are halted first because they read the chunks, and chunks are freed before the
    // mixer closes. The sample memory belongs to buffers_, which is destroyed after this body has
    // run.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
}

bool MixerAudioBackend::Open() {
    if (open_) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogError(std::string("no audio device (sound off): ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(kMixRate, MIX_DEFAULT_FORMAT, 2, kBufferSamples) != 0) {
        Debug::LogError(std::string("audio mixer could not open the device (sound off): ") + Mix_GetError());
        return false;
    }
    // The device may differ from what was requested, so the actual format is read back; ChunkFor
    // converts to it.
    Mix_QuerySpec(&deviceFrequency_, &deviceFormat_, &deviceChannels_);
    Mix_AllocateChannels(kInitialChannels);
    owner_.assign(kInitialChannels, 0);
    open_ = true;
    return true;
}

// Results are cached by path, failures too: a null entry means the clip is not tried, or its error
// logged, again.
Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClip& clip) {
    if (auto it = chunks_.find(clip.path); it != chunks_.end()) return it->second;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, clip.sdlFormat, static_cast<Uint8>(clip.channels), clip.frequency, deviceFormat_,
                          static_cast<Uint8>(deviceChannels_), deviceFrequency_) < 0) {
        Debug::LogError("audio clip '" + clip.path + "' cannot be converted: " + SDL_GetError());
        chunks_[clip.path] = nullptr;
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size: 1000
    // bytes with a len_mult of 2 take 2000.
    std::vector<Uint8> buffer(clip.samples.size() * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::copy(clip.samples.begin(), clip.samples.end(), buffer.begin());
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(clip.samples.size());
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Debug::LogError("audio clip '" + clip.path + "' cannot be converted: " + SDL_GetError());
        chunks_[clip.path] = nullptr;
        return nullptr;
    }
    // len_cvt holds the result's size only after a conversion; otherwise the input length stands.
    buffer.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(buffer.data(), static_cast<Uint32>(buffer.size()));
    buffers_.push_back(std::move(buffer));  // the chunk points into it; moving the vector keeps the memory
    chunks_[clip.path] = chunk;
    return chunk;
}

AudioBackend::Voice MixerAudioBackend::Play(const AudioClip& clip, float volume, bool loop, float /*pitch*/,
                                            const std::string& sourcePath) {
    if (!open_) return 0;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    // Forget voices whose channel finished or went to another voice.
    for (auto it = channels_.begin(); it != channels_.end();)
        it = ChannelOf(it->first) >= 0 && Mix_Playing(it->second) ? std::next(it) : channels_.erase(it);
    // Takes the lowest idle channel. Mix_Playing also reports paused channels as playing, so a
    // paused voice does not lose its channel.
    int channel = -1;
    for (int c = 0; c < static_cast<int>(owner_.size()) && channel < 0; ++c)
        if (!Mix_Playing(c)) channel = c;
    // With all channels busy the count doubles and the first new one is used: 16 busy channels
    // grow to 32, and the sound goes on channel 16.
    if (channel < 0) {
        channel = static_cast<int>(owner_.size());
        Mix_AllocateChannels(channel * 2);
        owner_.resize(static_cast<std::size_t>(channel) * 2, 0);
    }
    // Set before playback, since the channel still has the volume of its previous sound.
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Debug::LogWarning("sound '" + clip.path + "' of '" + sourcePath + "' not played: " + Mix_GetError());
        return 0;
    }
    // Ids start at 1 and count up, leaving 0 to mean no voice.
    Voice id = next_++;
    owner_[static_cast<std::size_t>(channel)] = id;
    channels_[id] = channel;
    return id;
}

// The owner check catches a channel that changed hands. If voice 3 ends on channel 2 just after
// Play's sweep and voice 9 takes that channel, channels_ still lists 3, but owner_[2] is 9, so 3
// yields -1.
int MixerAudioBackend::ChannelOf(Voice voice) const {
    auto it = channels_.find(voice);
    if (it == channels_.end() || owner_[static_cast<std::size_t>(it->second)] != voice) return -1;
    return it->second;
}

void MixerAudioBackend::Pause(Voice voice) {
    if (int c = ChannelOf(voice); c >= 0) Mix_Pause(c);
}

void MixerAudioBackend::UnPause(Voice voice) {
    if (int c = ChannelOf(voice); c >= 0) Mix_Resume(c);
}

void MixerAudioBackend::Stop(Voice voice) {
    if (int c = ChannelOf(voice); c >= 0) {
        Mix_HaltChannel(c);
        owner_[static_cast<std::size_t>(c)] = 0;
    }
    channels_.erase(voice);
}

void MixerAudioBackend::SetVolume(Voice voice, float volume) {
    if (int c = ChannelOf(voice); c >= 0) Mix_Volume(c, MixVolume(volume));
}

// Forgets a finished voice as a side effect; its owner_ slot stays until the next Play on that
// channel overwrites it.
bool MixerAudioBackend::IsAlive(Voice voice) {
    int c = ChannelOf(voice);
    if (c >= 0 && Mix_Playing(c)) return true;
    channels_.erase(voice);
    return false;
}

/*
 * Decodes a WAV file through SDL into a clip that holds its own copy of the sample bytes, so SDL's
 * buffer is freed before returning.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& fullPath, const std::string& path,
                                              std::string& error) {
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(fullPath.c_str(), &format, &buffer, &bytes)) {
        error = SDL_GetError();
        return nullptr;
    }
    int frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
    // Also keeps the length computation below from dividing by zero.
    if (frameBytes <= 0 || format.freq <= 0) {
        SDL_FreeWAV(buffer);
        error = "unsupported sample format";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    clip->frequency = format.freq;
    clip->channels = format.channels;
    clip->sdlFormat = format.format;
    clip->samples.assign(buffer, buffer + bytes);
    // Whole frames over the rate: 176,400 bytes of 16-bit stereo, 4 per frame, at 44,100 Hz last 1
    // second.
    clip->length = static_cast<float>(static_cast<double>(bytes / static_cast<Uint32>(frameBytes)) / format.freq);
    SDL_FreeWAV(buffer);
    return clip;
}

#include "engine/audio/AudioClip.h"

#include <SDL.h>

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& fullPath, const std::string& path,
                                              std::string& error) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(fullPath.c_str(), &spec, &buffer, &bytes)) {
        error = SDL_GetError();
        return nullptr;
    }
    int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    if (frameBytes <= 0 || spec.freq <= 0) {
        SDL_FreeWAV(buffer);
        error = "unsupported sample format";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    clip->frequency = spec.freq;
    clip->channels = spec.channels;
    clip->sdlFormat = spec.format;
    clip->samples.assign(buffer, buffer + bytes);
    clip->length = static_cast<float>(static_cast<double>(bytes / static_cast<Uint32>(frameBytes)) / spec.freq);
    SDL_FreeWAV(buffer);
    return clip;
}

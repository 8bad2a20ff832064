#pragma once
// A sound loaded from a WAV file in the content folder. The decoded samples
// stay with the clip so any back end can play it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioClip {
public:
    std::string path;            // content-relative, e.g. "sounds/ring_ding.wav"
    float length = 0;            // seconds
    int32_t frequency = 0;       // sample frames per second
    int32_t channels = 0;
    uint16_t sdlFormat = 0;      // SDL_AudioFormat of `samples`
    std::vector<uint8_t> samples;

    // Null (with the reason in `error`) when the file is missing or not a WAV.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& fullPath, const std::string& path, std::string& error);
};

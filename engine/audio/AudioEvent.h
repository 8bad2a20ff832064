#pragma once
// One thing the null back end heard.

#include <cstdint>
#include <string>

struct AudioEvent {
    enum class Kind : int32_t { Play, Pause, UnPause, Stop, Volume };
    Kind kind = Kind::Play;
    double time = 0;          // Time::realtimeSinceStartup when it happened
    std::string clip;         // content-relative clip path
    std::string source;       // object path of the AudioSource
    float volume = 0;         // the voice's volume after the event
    bool loop = false;
    uint32_t voice = 0;
};

const char* AudioEventKindName(AudioEvent::Kind kind);

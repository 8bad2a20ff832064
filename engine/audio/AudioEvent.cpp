/*
 * Maps an event kind to a fixed text name.
 */
#include "engine/audio/AudioEvent.h"

const char* AudioEventKindName(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::Play: return "Play";
        case AudioEvent::Kind::Pause: return "Pause";
        case AudioEvent::Kind::UnPause: return "UnPause";
        case AudioEvent::Kind::Stop: return "Stop";
        case AudioEvent::Kind::Volume: return "Volume";
    }
    // Reached only by a value outside the enum; without a default case, compilers can warn about
    // an unnamed kind.
    return "?";
}

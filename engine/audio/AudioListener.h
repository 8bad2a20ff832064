#pragma once
// Marks the object that hears (the camera, usually). The master volume and
// pause are global like common engines' AudioListener.volume / .pause; they
// live in the AudioSystem of the running runtime.

#include "engine/core/Behaviour.h"

class AudioListener : public Behaviour {
public:
    // 0..1, multiplies every source; applies at once to playing sounds.
    static float volume();
    static void volume(float v);
    // Pauses every playing sound while true.
    static bool pause();
    static void pause(bool p);
};

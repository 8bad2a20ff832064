#pragma once
// The crash rule of a solid obstacle (the ground off the runways, a hill, a
// rock, a tree). A collision with the aeroplane faster than 10 m/s wrecks
// it: the aeroplane vanishes, its wreck takes its place, and 3 s of real time
// later the level controller hears of the failure. An obstacle destroys the
// aeroplane once; a revive re-arms it. It sits on the obstacle itself, which
// stays active while the aeroplane is gone, so the 3-second wait runs on.
//
// Only collisions where one side is a collider tagged "Player" count, so a
// wreck or any other moving body hitting the obstacle never destroys the
// aeroplane flying elsewhere. Once the completion sequence has begun a
// collision does nothing.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class AudioSource;

class HitBlastScript : public Behaviour {
public:
    bool once = false;             // this obstacle has destroyed the aeroplane: disarmed until a revive
    Ref<AudioSource> audioSource;  // may be none; nothing reads it

    // Collisions at this relative speed (m/s) or slower are harmless.
    static constexpr float kCrashSpeed = 10.0f;

    void OnCollisionEnter(const Collision& collision) override;

private:
    Routine FailAfterTheWreck();
};

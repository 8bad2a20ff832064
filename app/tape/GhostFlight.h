#pragma once
// The ghost of a best flight: a see-through copy of an aeroplane's meshes,
// with no physics and no controls, put each frame where the tape had the
// aeroplane. Its clock starts when the player's aeroplane takes off: the
// ghost's take-off step lines up with the player's, and it waits at the tape's
// start pose until then. It vanishes after the tape's last step, and is
// not seen while ghosts are switched off.

#include <cstdint>
#include <memory>

#include "app/tape/FlightTape.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Rigidbody;

class GhostFlight : public Behaviour {
public:
    static constexpr float kAlpha = 0.4f;  // of every part's colour

    // A ghost of `look` in the active scene flying `tape`, racing `player`
    // (the aeroplane whose take-off starts its clock). The tape needs poses.
    static GhostFlight* Create(const GameObject& look, std::shared_ptr<const FlightTape> tape, Rigidbody* player);

    // The step of the tape shown now.
    double tapeStep() const;
    bool flying() const { return released_; }

    void FixedUpdate() override;
    void LateUpdate() override;

private:
    static void CopyLook(const GameObject& from, Transform* to);

    std::shared_ptr<const FlightTape> tape_;
    Ref<Rigidbody> player_;
    Ref<GameObject> look_;
    bool released_ = false;
    uint32_t flown_ = 0;  // steps since the player took off, that one included
};

#pragma once
// A pilot for scripted runs and the demo: it flies the current aeroplane
// through the player's own input path, a finger held on the on-screen stick
// and moved each frame, towards the level's next target: the next ring of the
// level in child order, the race course then its finish gate, the nearest
// untaken balloon, and stars lying close to the way. It banks towards the
// target, climbs or descends to its height and pulls up near the ground.

#include <string>

#include "app/pilot/Autopilot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class AeroplaneController;
class Joystick;

class FlightAutopilot : public Autopilot {
public:
    bool available() const override { return true; }
    std::string name() const override { return "flight autopilot"; }
    void Engage() override;
    void Disengage() override;
    void Drive(float unscaledDeltaTime) override;

    // Where it steers now, for tests and the demo; false when it has none.
    bool CurrentTarget(Vector3& position) const;

private:
    struct Stick {
        float x = 0, y = 0;  // -1..1: right bank, nose down (the stick's own sense)
    };
    bool FindTarget(const Transform& plane, Vector3& target);
    Stick Steer(const AeroplaneController& plane, const Vector3& target) const;
    void HoldStick(Joystick& stick, const Stick& value);
    void LetGo();

    static constexpr int32_t kPointer = 71;  // a finger of its own, apart from the mouse
    Ref<Joystick> held_;  // the stick it has a finger on
    Vector2 pressAt_{0, 0};
    Ref<GameObject> courseMarker_;  // the race course marker it flies to
    int courseIndex_ = 0;
    Vector3 target_{0, 0, 0};
    bool hasTarget_ = false;
    bool extending_ = false;  // flying away from a target too close to turn onto
};

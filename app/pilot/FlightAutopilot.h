#pragma once
// A pilot for scripted runs and the demo: it flies the current aeroplane
// through the player's own input path, a finger held on the on-screen stick
// and moved each frame, towards the level's next target: the next ring of the
// level in child order, the race course then its finish gate, the nearest
// untaken balloon, and stars lying close to the way. It banks towards the
// target, climbs or descends to its height and pulls up near the ground.
//
// In a landing level, once the approach rings are behind it, it flies the
// final approach to the touchdown zone: lined up on the zone's centreline,
// down a shallow glide path to a point just inside the zone, flattening out
// in the last metres so the wheels (or the floats) touch down gently. When
// the guided landing shows its throttle lever it pulls the lever right back
// with a second finger, and it holds the brake button while that shows.
//
// Told to crash, it picks the nearest solid obstacle around it at its own
// height (a hillside, mostly; else the ground ahead) and dives into it.
//
// With the tilt scheme live it tilts the device instead (the accelerometer
// reading), as far as the tilt inputs of the scheme need for the same stick
// values. In the tutorial it holds the asked direction fully until the step
// passes. At a supply-drop target it presses the drop button; in a rescue
// level it follows the revealed markers to the rescue point.

#include <string>
#include <vector>

#include "app/pilot/Autopilot.h"
#include "app/pilot/ComponentIndex.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class AeroplaneController;
class BaloonCollectHandler;
class DingSoundHandler;
class DropSuppliesScript;
class GameHandler;
class IsGroundedCheck;
class LandingTriggerHandler;
class LevelHandler;
class Joystick;
class RaceEndHandler;
class RescuedHandler;
class StarHandler;
class TiltInput;

class FlightAutopilot : public Autopilot {
public:
    bool available() const override { return true; }
    std::string name() const override { return "flight autopilot"; }
    void Engage() override;
    void Disengage() override;
    void Drive(float unscaledDeltaTime) override;

    bool Crash() override;

    // Where it steers now, for tests and the demo; false when it has none.
    bool CurrentTarget(Vector3& position) const;

private:
    struct Stick {
        float x = 0, y = 0;  // -1..1: right bank, nose down (the stick's own sense)
    };
    // How Steer flies: freely, or close to the ground on purpose (no pull-up).
    enum class Mode { Cruise, Landing, Crashing };
    // Brings the indexes of the current level's parts up to date.
    void RefreshParts();
    // Fills balloons_ from the level's balloons active now.
    void ReadBalloons();
    bool FindTarget(const Transform& plane, Vector3& target);
    // The point ahead on the line into the ring or balloon `target` to steer at.
    Vector3 AlongLeg(const Vector3& here, const Vector3& target, float speed);
    // An approach trigger of the level has fired: the landing handling is in.
    bool ApproachBegun() const;
    // The point on the final approach to steer at; false when the level has no touchdown zone.
    bool FinalApproach(const AeroplaneController& flight, Vector3& target) const;
    bool FindCrashTarget(const Transform& plane);
    Stick Steer(const AeroplaneController& plane, const Vector3& target, Mode mode) const;
    // The stick finger, or the device tilt when the tilt scheme is live; false with neither.
    bool Apply(GameHandler& gh, const Stick& value);
    void HoldStick(Joystick& stick, const Stick& value);
    void Tilt(const std::vector<TiltInput*>& inputs, const Stick& value);
    void LetGo();
    // Presses the drop button a moment after it shows.
    void PressDropButton(GameHandler& gh, float unscaledDeltaTime);
    // The guided landing's lever and brakes, with a second finger.
    void WorkLandingGuide();
    void LiftGuideFinger();

    static constexpr int32_t kPointer = 71;       // a finger of its own, apart from the mouse
    static constexpr int32_t kGuidePointer = 72;  // and one for the lever and the brakes
    Ref<Joystick> held_;  // the stick it has a finger on
    Vector2 pressAt_{0, 0};
    Ref<GameObject> courseMarker_;  // the race course marker it flies to
    int courseIndex_ = 0;
    Vector3 target_{0, 0, 0};
    bool hasTarget_ = false;
    bool extending_ = false;  // flying away from a target too close to turn onto
    // Rings and balloons are flown along the line from the one taken last
    // (or from where the chase began) through the next, so each is met head on.
    enum class Chase { Other, Ring, Balloon };
    Chase chase_ = Chase::Other;  // what FindTarget chose
    bool hasRingAfter_ = false;   // the ring after the one chased, in child order
    bool loneBalloon_ = false;    // the balloon chased is the last one left
    Vector3 ringAfter_{0, 0, 0};
    bool hasLeg_ = false;
    Vector3 legFrom_{0, 0, 0};
    Vector3 legTo_{0, 0, 0};
    bool crashing_ = false;
    bool crashAimed_ = false;
    Vector3 crashAim_{0, 0, 0};
    Ref<GameObject> guideHeld_;  // the lever handle or brake button its second finger is on
    Vector2 guideAt_{0, 0};
    float dropShownFor_ = 0;  // real seconds the drop button has been up
    bool tilting_ = false;    // it has set the accelerometer and owes the rest pose back

    // What it looks for in the level, under its rings' parent and on the race
    // course: found once, not searched for every frame. Refreshed at the start
    // of each Drive, and again after it has worked the interface, whose
    // handlers may have changed the scene.
    ComponentIndex<BaloonCollectHandler, StarHandler, LandingTriggerHandler, IsGroundedCheck> levelParts_;
    ComponentIndex<DingSoundHandler, DropSuppliesScript, RescuedHandler> ringParts_;
    ComponentIndex<RaceEndHandler> courseParts_;
    bool touchedUi_ = false;  // it has pressed, moved or let go in the interface this frame
    struct Balloon {
        BaloonCollectHandler* handler;
        Vector3 position;
    };
    // Kept between frames for their capacity: Drive allocates nothing once they have grown.
    std::vector<Balloon> balloons_;  // the active ones, in level order
    std::vector<TiltInput*> tilts_;
};

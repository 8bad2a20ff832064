/*
 * Looks up each flight component in the type registry and checks that the listed fields and
 * operations can be found by name. It needs no scene or aeroplane, since it asks only about
 * registration and not about what a field holds or an operation does. A renamed member that keeps
 * its registered name still passes; a changed registered name fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reflect/TypeRegistry.h"

// Scene files and the scenario runner reach the flight components by these
// names, spelt as the game spells them.
TEST(FlightRegistration, EveryComponentExposesItsFieldsAndOperationsByName) {
    struct Case {
        const char* type;
        std::vector<const char*> fields;
        std::vector<const char*> ops;
    };
    // The lists are a minimum: a component may register more without failing here, so a new field
    // needs its own entry to be covered. An empty list of operations means that none are required,
    // not that none exist.
    const Case cases[] = {
        {"AeroplaneController",
         {"m_MaxEnginePower", "m_Lift", "m_ZeroLiftSpeed", "m_RollEffect", "m_PitchEffect", "m_YawEffect",
          "m_BankedTurnEffect", "m_AerodynamicEffect", "m_AutoTurnPitch", "m_AutoRollLevel", "m_AutoPitchLevel",
          "m_AirBrakesEffect", "m_ThrottleChangeSpeed", "m_DragIncreaseFactor", "MainCamera", "Altitude", "Throttle",
          "AirBrakes", "ForwardSpeed", "EnginePower", "RollAngle", "PitchAngle", "RollInput", "PitchInput", "YawInput",
          "ThrottleInput", "MaxEnginePower", "m_OriginalDrag", "m_OriginalAngularDrag", "m_AeroFactor", "m_Immobilized",
          "m_BankedTurnAmount", "m_Rigidbody", "once"},
         {"Immobilize", "Reset", "DoublexPower"}},
        {"LandingGear", {"raiseAtAltitude", "lowerAtAltitude", "m_State", "m_Animator", "m_Rigidbody", "m_Plane"}, {}},
        {"AeroplanePropellerAnimator",
         {"m_PropellorModel", "m_PropellorBlur", "m_PropellorBlurTextures", "m_ThrottleBlurStart", "m_ThrottleBlurEnd",
          "m_MaxRpm", "m_Plane", "m_PropellorBlurState", "m_PropellorModelRenderer", "m_PropellorBlurRenderer"},
         {}},
        {"AeroplaneControlSurfaceAnimator", {"m_Smoothing", "m_ControlSurfaces", "m_Plane"}, {}},
        {"Joystick",
         {"MovementRange", "axesToUse", "horizontalAxisName", "verticalAxisName", "m_StartPos", "m_UseX", "m_UseY"},
         {}},
        {"TiltInput",
         {"mapping", "tiltAroundAxis", "fullTiltAngle", "centreAngleOffset", "angleCaliberatedForward",
          "angleCaliberatedSideWays"},
         {}},
        {"AeroplaneUserControl2Axis", {"maxRollAngle", "maxPitchAngle", "m_Aeroplane"}, {}},
        {"AeroplaneUserControl4Axis",
         {"maxRollAngle", "maxPitchAngle", "m_Aeroplane", "m_Throttle", "m_AirBrakes", "m_Yaw"},
         {}},
        {"GearAnimator", {"m_Legs", "m_RaisedRotation", "m_DegreesPerSecond", "m_HideWhenRaised"}, {}},
        {"StickKeyDriver", {"m_Stick", "m_PointerId"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const ComponentType* type = TypeRegistry::Find(c.type);
        // Stops the whole test, because the lookups below go through this pointer; the types after
        // a missing one are then not checked.
        ASSERT_NE(type, nullptr);
        // These checks do not stop at the first failure, so one run names every missing member of
        // a type.
        for (const char* field : c.fields) EXPECT_NE(type->FindField(field), nullptr) << field;
        for (const char* op : c.ops) EXPECT_NE(type->FindOp(op), nullptr) << op;
    }
}

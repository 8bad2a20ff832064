/*
 * Sends one fixed design event per control scheme through CustomAnalytics, and registers both
 * methods as named operations.
 */
#include "game/controls/ControllerLog.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/services/CustomAnalytics.h"

void ControllerLog::JoystickLog() { CustomAnalytics::logDesignEvent("UserSelectedController_Joystick"); }

void ControllerLog::TiltLog() { CustomAnalytics::logDesignEvent("UserSelectedController_Tilt"); }

// The operation names are plain strings, so renaming a method does not rename its operation.
template <>
const bool ComponentTable<ControllerLog>::registered = ComponentRegistration<ControllerLog>("ControllerLog")
                            .Op("JoystickLog", &ControllerLog::JoystickLog)
                            .Op("TiltLog", &ControllerLog::TiltLog)
                            .Commit();

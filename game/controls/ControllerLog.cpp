#include "game/controls/ControllerLog.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/reflect/TypeRegistry.h"

namespace {
// The one way out to analytics from here. Until the analytics facade
// (CustomAnalytics::logDesignEvent) is in the game, it writes the debug line
// that the facade writes too, so the choice is on record either way.
void LogDesignEvent(const std::string& eventName) { Debug::Log("Analytics: " + eventName); }
}  // namespace

void ControllerLog::JoystickLog() { LogDesignEvent("UserSelectedController_Joystick"); }

void ControllerLog::TiltLog() { LogDesignEvent("UserSelectedController_Tilt"); }

namespace {
const bool registered = ComponentRegistration<ControllerLog>("ControllerLog")
                            .Op("JoystickLog", &ControllerLog::JoystickLog)
                            .Op("TiltLog", &ControllerLog::TiltLog)
                            .Commit();
}

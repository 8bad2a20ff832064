/*
 * Decides in one place which pilot the app gets.
 */
#include "app/pilot/Autopilot.h"

#include "app/pilot/FlightAutopilot.h"

std::unique_ptr<Autopilot> Autopilot::Create() { return std::make_unique<FlightAutopilot>(); }

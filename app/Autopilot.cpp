/*
 * Hands callers a new FlightAutopilot as an Autopilot they own.
 */
#include "app/Autopilot.h"

#include "app/FlightAutopilot.h"

std::unique_ptr<Autopilot> Autopilot::Create() { return std::make_unique<FlightAutopilot>(); }

#include "app/Autopilot.h"

#include "app/NullAutopilot.h"

std::unique_ptr<Autopilot> Autopilot::Create() { return std::make_unique<NullAutopilot>(); }

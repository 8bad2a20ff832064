#pragma once
// The stand-in used while no autopilot exists: it flies nothing.

#include "app/pilot/Autopilot.h"

class NullAutopilot : public Autopilot {
public:
    std::string name() const override { return "none"; }
};

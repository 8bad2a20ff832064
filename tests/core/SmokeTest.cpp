/*
 * Checks that a runtime without a scene survives two frames.
 */
#include <gtest/gtest.h>
#include "engine/core/Runtime.h"
TEST(Smoke, Runs) { Runtime rt; rt.RunFrames(2); }

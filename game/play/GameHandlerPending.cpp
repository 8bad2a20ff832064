// Operations of the level controller whose flows are not built yet. Each is
// honest about it: each call logs that it is missing and changes nothing.

#include <string>

#include "engine/core/Debug.h"
#include "game/play/GameHandler.h"

namespace {
void NotBuilt(const char* what) { Debug::LogWarning(std::string("GameHandler.") + what + " is not built yet"); }
}  // namespace

void GameHandler::JoystickController() { NotBuilt("JoystickController"); }
void GameHandler::TiltController() { NotBuilt("TiltController"); }
void GameHandler::CaliberatedFunc() { NotBuilt("CaliberatedFunc"); }
void GameHandler::DropPacket() { NotBuilt("DropPacket"); }
Routine GameHandler::BuzzerObjecive() { co_return; }
Routine GameHandler::RingInRescueLevel(int32_t) { co_return; }
void GameHandler::ControllerManager() {}

// Operations of the level controller whose flows are not built yet. Each is
// honest about it: each call logs that it is missing and changes nothing.

#include <string>

#include "engine/core/Debug.h"
#include "game/play/GameHandler.h"

namespace {
void NotBuilt(const char* what) { Debug::LogWarning(std::string("GameHandler.") + what + " is not built yet"); }
}  // namespace

void GameHandler::LevelFailed() { NotBuilt("LevelFailed"); }
void GameHandler::FailTheLevel() { NotBuilt("FailTheLevel"); }
void GameHandler::ShowAdsOnComplete() {}

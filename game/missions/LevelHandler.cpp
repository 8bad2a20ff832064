/*
 * Counts the level's targets on start and writes the opening progress text. The other fields are
 * data that this code registers but does not use itself.
 */
#include "game/missions/LevelHandler.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/play/GameHandler.h"

// The count has to come first, because the text is built from it.
void LevelHandler::Start() {
    // Inactive children count too: the transform lists them all.
    GameObject* rings = RingsParent.get();
    // Only direct children count: 8 rings with 2 parts each below them give 8, not 24. The result
    // replaces whatever TotalRings held before, and a level with no RingsParent gets 0.
    TotalRings = rings ? rings->transform->childCount() : 0;
    // Without a controller or its text only the count is taken. With 8 rings the text reads "0/8".
    if (GameHandler* gh = GameHandler::gh.get())
        if (Text* progress = gh->RingText.get()) progress->text = "0/" + std::to_string(TotalRings);
}

template <>
const bool ComponentTable<LevelHandler>::registered = ComponentRegistration<LevelHandler>("LevelHandler")
                            .Field("RingsParent", &LevelHandler::RingsParent)
                            .Field("TotalRings", &LevelHandler::TotalRings)
                            .Field("isRingCollectorLevel", &LevelHandler::isRingCollectorLevel)
                            .Field("isTutorialLevel", &LevelHandler::isTutorialLevel)
                            .Field("isRaceLevel", &LevelHandler::isRaceLevel)
                            .Field("isTimerBaloonLevel", &LevelHandler::isTimerBaloonLevel)
                            .Field("isRescueLevel", &LevelHandler::isRescueLevel)
                            .Field("isLandingLevel", &LevelHandler::isLandingLevel)
                            .Field("isDropSupplies", &LevelHandler::isDropSupplies)
                            .Field("LevelReward", &LevelHandler::LevelReward)
                            .Field("ObjectiveBarTop", &LevelHandler::ObjectiveBarTop)
                            .Field("RaceCourse", &LevelHandler::RaceCourse)
                            .Field("CountdownSeconds", &LevelHandler::CountdownSeconds)
                            .Commit();

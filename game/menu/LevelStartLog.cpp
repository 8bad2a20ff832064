/*
 * Each enable picks a background and then reports the start with the level read afresh. The steps
 * are independent: with no image or no sprites the event is still sent.
 */
#include "game/menu/LevelStartLog.h"

#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/ComponentRegistration.h"
#include "engine/ui/Image.h"
#include "game/progress/PrefKeys.h"
#include "game/services/CustomAnalytics.h"

void LevelStartLog::OnEnable() {
    // The emptiness test also protects the index, which is used unchecked and must stay below the
    // list's size.
    if (Image* image = targetImageBG.get(); image && !sprites.empty())
        image->sprite = sprites[static_cast<std::size_t>(Random::Range(0, static_cast<int32_t>(sprites.size())))];
    LevelNo = PlayerPrefs::GetInt(PrefKeys::CurrentLevel, 0) + 1;
    CustomAnalytics::logDesignEvent("UserStarted_" + std::to_string(LevelNo));
}

template <>
const bool ComponentTable<LevelStartLog>::registered = ComponentRegistration<LevelStartLog>("LevelStartLog")
                            .Field("targetImageBG", &LevelStartLog::targetImageBG)
                            .Field("sprites", &LevelStartLog::sprites)
                            .Field("LevelNo", &LevelStartLog::LevelNo)
                            .Commit();

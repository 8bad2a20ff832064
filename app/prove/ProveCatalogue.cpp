/*
 * Loads the gameplay scene without a window and turns its level and aeroplane lists into plain
 * data. Read opens the game, loads the scene and passes its GameHandler to From, which can also be
 * used on a scene already running. The result holds names and indexes, not scene objects, so it
 * stays usable after Read lets the game go.
 */
#include "app/prove/ProveCatalogue.h"

#include <sstream>

#include "app/GameApp.h"
#include "app/prove/ProveFlight.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/missions/IsGroundedCheck.h"
#include "game/missions/LevelHandler.h"
#include "game/play/GameHandler.h"
#include "game/progress/PrefKeys.h"

namespace {
// A touchdown zone under the water's surface and within its extent.
bool InTheWater(const GameObject& level) {
    GameObject* water = GameObject::FindWithTag("Water");
    auto* box = water ? water->GetComponent<BoxCollider>() : nullptr;
    if (!box) return false;
    const Bounds area = box->bounds();
    const float surface = water->transform->position().y;
    // Inactive children are searched as well, so a level can be examined without being the one in
    // play.
    for (IsGroundedCheck* zone : level.GetComponentsInChildren<IsGroundedCheck>(true)) {
        const Vector3 p = zone->transform->position();
        if (p.y < surface && p.x >= area.min().x && p.x <= area.max().x && p.z >= area.min().z &&
            p.z <= area.max().z)
            return true;
    }
    return false;
}
}  // namespace

bool ProveCatalogue::Read(const std::string& contentDir, ProveCatalogue& out, std::string& error) {
    std::ostringstream quiet;
    auto app = ProveFlight::OpenGame(contentDir, 7, quiet, error);
    if (!app) return false;
    // The level must be chosen before the scene loads, as the preference is the scene's way of
    // learning it.
    PlayerPrefs::SetInt(std::string(PrefKeys::CurrentLevel), 0);
    if (!app->LoadScene(SceneIndex::Gameplay, error)) return false;
    GameHandler* gh = GameHandler::gh.get();
    if (!gh) {
        error = "the gameplay scene of " + contentDir + " has no level controller";
        return false;
    }
    out = From(*gh);
    if (out.levels.empty()) {
        error = "the gameplay scene of " + contentDir + " holds no level";
        return false;
    }
    return true;
}

ProveCatalogue ProveCatalogue::From(const GameHandler& gh) {
    ProveCatalogue c;
    // A missing aeroplane still gets an empty name, so that positions in the list remain aeroplane
    // indexes.
    for (const Ref<GameObject>& plane : gh.Planes) c.planeNames.push_back(plane ? plane->name : std::string());
    for (std::size_t i = 0; i < gh.Levels.size(); ++i) {
        GameObject* object = gh.Levels[i].get();
        LevelHandler* handler = object ? object->GetComponent<LevelHandler>() : nullptr;
        if (!handler) continue;
        Level level;
        // The slot number is kept when others are skipped: if slot 1 of three has no handler, the
        // levels listed are 0 and 2.
        level.index = static_cast<int32_t>(i);
        level.kind = ProveFlight::KindOf(*handler);
        level.onWater = InTheWater(*object);
        for (std::size_t p = 0; p < gh.Planes.size(); ++p)
            if (gh.Planes[p] && (!level.onWater || GameHandler::LandsOnWater(static_cast<int32_t>(p))))
                level.planes.push_back(static_cast<int32_t>(p));
        c.levels.push_back(level);
    }
    return c;
}

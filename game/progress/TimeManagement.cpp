#include "game/progress/TimeManagement.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/progress/PrefKeys.h"

namespace Velkor {

void TimeManagement::Awake() {
    if (!instance) {
        PlayerPrefs::SetInt(PrefKeys::ComingFromGameplay, 0);
        instance = this;
        DontDestroyOnLoad(gameObject);
    } else if (instance.get() != this) {
        Destroy(gameObject);
    }
}

namespace {
const bool registered = ComponentRegistration<TimeManagement>("TimeManagement").Commit();
}

}  // namespace Velkor

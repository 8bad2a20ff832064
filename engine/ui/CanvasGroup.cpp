/*
 * Registers CanvasGroup's fields by name and works out what the groups above an object add up to.
 * The three queries share one walk towards the root, ForEachGroup, and differ only in how they
 * fold the groups it visits. Nothing is cached, so a changed field or parent counts from the next
 * call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

template <>
const bool ComponentTable<CanvasGroup>::registered = ComponentRegistration<CanvasGroup>("CanvasGroup")
                            .Field("alpha", &CanvasGroup::alpha)
                            .Field("interactable", &CanvasGroup::interactable)
                            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
                            .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
                            .Commit();

namespace {
// Calls visit on every enabled group from the object up, until one ignores its parents.
template <class F>
void ForEachGroup(const GameObject* object, F&& visit) {
    for (Transform* t = object ? object->transform : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject->GetComponents<CanvasGroup>()) {
            // A disabled group is passed over entirely, so its ignoreParentGroups does not end the
            // walk either.
            if (!g->enabled()) continue;
            visit(*g);
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::GroupAlpha(const GameObject* object) {
    float a = 1;
    // Groups of 0.5 and 0.8 give 0.4; with no enabled group the result stays 1.
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= Mathf::Clamp01(g.alpha); });
    return a;
}

bool CanvasGroup::GroupInteractable(const GameObject* object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::GroupBlocksRaycasts(const GameObject* object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

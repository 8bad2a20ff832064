#pragma once
// Fades and switches off a whole subtree of the interface: the renderer
// multiplies alpha into every graphic below, and the event system skips the
// subtree when blocksRaycasts is false; selectables below are not
// interactable while interactable is false. ignoreParentGroups stops the walk
// up at this group.

#include "engine/core/Behaviour.h"

class GameObject;

class CanvasGroup : public Behaviour {
public:
    float alpha = 1;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Products over the enabled groups at and above the object.
    static float GroupAlpha(const GameObject* object);
    static bool GroupInteractable(const GameObject* object);
    static bool GroupBlocksRaycasts(const GameObject* object);
};

#pragma once
// Takes the native ad away when its object is enabled (a panel where it
// would be in the way).

#include "engine/core/Behaviour.h"

class HideNative : public Behaviour {
public:
    void OnEnable() override;
};

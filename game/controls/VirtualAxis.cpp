/*
 * Removal makes the registry drop its own shared pointer; other holders keep theirs.
 */
#include "game/controls/VirtualAxis.h"

#include "game/controls/VirtualInputManager.h"

void VirtualAxis::Remove() const { VirtualInputManager::UnRegisterVirtualAxis(std::string_view(name)); }

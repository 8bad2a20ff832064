/*
 * Removes the axis from VirtualInputManager, using its name as the key.
 */
#include "game/flight/VirtualAxis.h"

#include "game/flight/VirtualInputManager.h"

void VirtualAxis::Remove() const { VirtualInputManager::UnRegisterVirtualAxis(std::string_view(name)); }

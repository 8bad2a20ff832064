/*
 * Keeps shared axes and buttons in two maps keyed by name, inside one static state object. The
 * getters and setters go through AxisOrNew and ButtonOrNew, which register a default entry for a
 * missing name, so even a read can change the registry. Registration and removal clear
 * namesCurrent, and the sorted name lists are rebuilt when next asked for.
 */
#include "game/controls/VirtualInputManager.h"

#include <algorithm>

#include "engine/core/Debug.h"

VirtualInputManager::TouchInput VirtualInputManager::activeInput_;

namespace {
// The maps iterate in no specified order, so sorting is what makes the list the same for the same
// set of names.
template <class Map>
std::vector<std::string> SortedNames(const Map& map) {
    std::vector<std::string> names;
    names.reserve(map.size());
    for (const auto& entry : map) names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

void VirtualInputManager::RegisterVirtualAxis(std::shared_ptr<VirtualAxis> axis) {
    if (!axis) return;
    // The old axis has to go first: emplace leaves an existing key alone and would drop the new
    // axis.
    if (AxisExists(axis->name)) UnRegisterVirtualAxis(std::string_view(axis->name));
    if (!axis->matchWithInputManager) activeInput_.alwaysUseVirtual.push_back(axis->name);
    // The key is copied out because the same emplace call gives the axis pointer away.
    std::string name = axis->name;
    activeInput_.virtualAxes.emplace(std::move(name), std::move(axis));
    activeInput_.namesCurrent = false;
}

void VirtualInputManager::RegisterVirtualButton(std::shared_ptr<VirtualButton> button) {
    if (!button) return;
    // Checked before anything is written, so a rejected button leaves no entry in alwaysUseVirtual
    // either.
    if (ButtonExists(button->name)) {
        Debug::LogError("There is already a virtual button named " + button->name + " registered.");
        return;
    }
    if (!button->matchWithInputManager) activeInput_.alwaysUseVirtual.push_back(button->name);
    std::string name = button->name;
    activeInput_.virtualButtons.emplace(std::move(name), std::move(button));
    activeInput_.namesCurrent = false;
}

void VirtualInputManager::UnRegisterVirtualAxis(std::string_view name) {
    // The lookup takes the string_view as it is, without building a temporary string.
    if (auto it = activeInput_.virtualAxes.find(name); it != activeInput_.virtualAxes.end()) {
        activeInput_.virtualAxes.erase(it);
        activeInput_.namesCurrent = false;
    }
}

void VirtualInputManager::UnRegisterVirtualButton(std::string_view name) {
    if (auto it = activeInput_.virtualButtons.find(name); it != activeInput_.virtualButtons.end()) {
        activeInput_.virtualButtons.erase(it);
        activeInput_.namesCurrent = false;
    }
}

void VirtualInputManager::UnRegisterVirtualAxis(const char* name) {
    // Building a string_view from a null pointer is undefined, so the test must come before the
    // conversion.
    if (!name) {
        Debug::LogError("UnRegisterVirtualAxis: the axis name is null");
        return;
    }
    UnRegisterVirtualAxis(std::string_view(name));
}

void VirtualInputManager::UnRegisterVirtualButton(const char* name) {
    if (!name) {
        Debug::LogError("UnRegisterVirtualButton: the button name is null");
        return;
    }
    UnRegisterVirtualButton(std::string_view(name));
}

bool VirtualInputManager::AxisExists(std::string_view name) { return activeInput_.virtualAxes.contains(name); }
bool VirtualInputManager::ButtonExists(std::string_view name) { return activeInput_.virtualButtons.contains(name); }

// Unlike GetAxis, this never creates an entry. The returned pointer shares ownership, so the axis
// outlives its removal from the registry while a caller holds it.
std::shared_ptr<VirtualAxis> VirtualInputManager::VirtualAxisReference(std::string_view name) {
    auto it = activeInput_.virtualAxes.find(name);
    return it == activeInput_.virtualAxes.end() ? nullptr : it->second;
}

VirtualAxis& VirtualInputManager::AxisOrNew(std::string_view name) {
    if (auto it = activeInput_.virtualAxes.find(name); it != activeInput_.virtualAxes.end()) return *it->second;
    auto axis = std::make_shared<VirtualAxis>(std::string(name));
    // The reference is taken before the pointer is moved away. It stays good because the registry
    // now owns the axis, until that axis is removed or replaced.
    VirtualAxis& ref = *axis;
    RegisterVirtualAxis(std::move(axis));
    return ref;
}

VirtualButton& VirtualInputManager::ButtonOrNew(std::string_view name) {
    if (auto it = activeInput_.virtualButtons.find(name); it != activeInput_.virtualButtons.end()) return *it->second;
    auto button = std::make_shared<VirtualButton>(std::string(name));
    VirtualButton& ref = *button;
    // Registration refuses a name already taken, which would destroy the new button and leave ref
    // dangling; the failed find above rules that out.
    RegisterVirtualButton(std::move(button));
    return ref;
}

float VirtualInputManager::GetAxis(std::string_view name) { return AxisOrNew(name).GetValue(); }
void VirtualInputManager::SetAxisPositive(std::string_view name) { AxisOrNew(name).Update(1.0f); }
void VirtualInputManager::SetAxisNegative(std::string_view name) { AxisOrNew(name).Update(-1.0f); }
void VirtualInputManager::SetAxisZero(std::string_view name) { AxisOrNew(name).Update(0.0f); }
void VirtualInputManager::SetAxis(std::string_view name, float value) { AxisOrNew(name).Update(value); }

bool VirtualInputManager::GetButton(std::string_view name) { return ButtonOrNew(name).GetButton(); }
bool VirtualInputManager::GetButtonDown(std::string_view name) { return ButtonOrNew(name).GetButtonDown(); }
bool VirtualInputManager::GetButtonUp(std::string_view name) { return ButtonOrNew(name).GetButtonUp(); }
// Goes through Pressed, so calling this on every frame of a hold still gives one press edge.
void VirtualInputManager::SetButtonDown(std::string_view name) { ButtonOrNew(name).Pressed(); }
void VirtualInputManager::SetButtonUp(std::string_view name) { ButtonOrNew(name).Released(); }

void VirtualInputManager::SetVirtualMousePositionX(float x) { activeInput_.virtualMousePosition.x = x; }
void VirtualInputManager::SetVirtualMousePositionY(float y) { activeInput_.virtualMousePosition.y = y; }
void VirtualInputManager::SetVirtualMousePositionZ(float z) { activeInput_.virtualMousePosition.z = z; }
Vector3 VirtualInputManager::MousePosition() { return activeInput_.virtualMousePosition; }

// One flag covers both lists, so they are rebuilt together. The early return leaves the vectors
// untouched, which keeps references handed out earlier valid.
void VirtualInputManager::RefreshNames() {
    if (activeInput_.namesCurrent) return;
    activeInput_.axisNames = SortedNames(activeInput_.virtualAxes);
    activeInput_.buttonNames = SortedNames(activeInput_.virtualButtons);
    activeInput_.namesCurrent = true;
}

const std::vector<std::string>& VirtualInputManager::AxisNames() {
    RefreshNames();
    return activeInput_.axisNames;
}

const std::vector<std::string>& VirtualInputManager::ButtonNames() {
    RefreshNames();
    return activeInput_.buttonNames;
}

const std::vector<std::string>& VirtualInputManager::AlwaysUseVirtual() { return activeInput_.alwaysUseVirtual; }

// Assigning a fresh state also empties the cached name lists and alwaysUseVirtual.
void VirtualInputManager::Clear() { activeInput_ = TouchInput{}; }

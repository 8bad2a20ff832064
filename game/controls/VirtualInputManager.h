#pragma once
// The static registry of named virtual axes and buttons. Input sources
// register and write axes under names; the user controls read them by name
// on every physics step. Names compare exactly, case included. Reading or
// setting a name that nothing registered creates the entry, so a reader
// never fails: a missing axis reads 0, a missing button reads unpressed.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/prefs/StringKeyHash.h"
#include "game/controls/VirtualAxis.h"
#include "game/controls/VirtualButton.h"

class VirtualInputManager {
public:
    // Replaces any axis already registered under the axis's name.
    static void RegisterVirtualAxis(std::shared_ptr<VirtualAxis> axis);
    // Keeps the first button of a name and logs the second.
    static void RegisterVirtualButton(std::shared_ptr<VirtualButton> button);
    // A missing name is no error.
    static void UnRegisterVirtualAxis(std::string_view name);
    static void UnRegisterVirtualButton(std::string_view name);
    // A null name is an invalid argument: it is logged and nothing changes.
    static void UnRegisterVirtualAxis(const char* name);
    static void UnRegisterVirtualButton(const char* name);

    static bool AxisExists(std::string_view name);
    static bool ButtonExists(std::string_view name);
    // The registered axis of that name, or null.
    static std::shared_ptr<VirtualAxis> VirtualAxisReference(std::string_view name);

    static float GetAxis(std::string_view name);
    static void SetAxisPositive(std::string_view name);
    static void SetAxisNegative(std::string_view name);
    static void SetAxisZero(std::string_view name);
    static void SetAxis(std::string_view name, float value);

    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static void SetButtonDown(std::string_view name);
    static void SetButtonUp(std::string_view name);

    // The virtual pointer, in screen pixels.
    static void SetVirtualMousePositionX(float x);
    static void SetVirtualMousePositionY(float y);
    static void SetVirtualMousePositionZ(float z);
    static Vector3 MousePosition();

    // The names of every axis and every button registered now, in name order.
    // The lists are kept between calls (a tape reads them every step) and
    // stay valid until the next registration or removal.
    static const std::vector<std::string>& AxisNames();
    static const std::vector<std::string>& ButtonNames();

    // Names registered with matchWithInputManager false.
    static const std::vector<std::string>& AlwaysUseVirtual();

    // Forgets every axis, button and the pointer: the state of a fresh start.
    static void Clear();

private:
    using AxisMap = std::unordered_map<std::string, std::shared_ptr<VirtualAxis>, StringKeyHash, std::equal_to<>>;
    using ButtonMap = std::unordered_map<std::string, std::shared_ptr<VirtualButton>, StringKeyHash, std::equal_to<>>;

    // The only input implementation the game has: the touch screen's.
    struct TouchInput {
        AxisMap virtualAxes;
        ButtonMap virtualButtons;
        std::vector<std::string> alwaysUseVirtual;
        Vector3 virtualMousePosition{0, 0, 0};
        std::vector<std::string> axisNames, buttonNames;  // sorted, while namesCurrent
        bool namesCurrent = false;
    };

    static void RefreshNames();

    static VirtualAxis& AxisOrNew(std::string_view name);
    static VirtualButton& ButtonOrNew(std::string_view name);

    static TouchInput activeInput_;
};

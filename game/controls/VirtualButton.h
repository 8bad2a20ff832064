#pragma once
// A named on/off control between an on-screen button and its readers, with
// the frames of its last press and release so presses can be read as edges.

#include <cstdint>
#include <string>

class VirtualButton {
public:
    explicit VirtualButton(std::string name, bool matchWithInputManager = true)
        : name(std::move(name)), matchWithInputManager(matchWithInputManager) {}

    const std::string name;
    bool matchWithInputManager = true;

    void Pressed();
    void Released();
    // Unregisters whatever button is registered under this button's name.
    void Remove() const;

    bool GetButton() const { return m_Pressed; }
    // True in the frame of the press / release.
    bool GetButtonDown() const;
    bool GetButtonUp() const;

private:
    bool m_Pressed = false;
    int32_t m_LastPressedFrame = -5;  // frame numbers; -5: never
    int32_t m_ReleasedFrame = -5;
};

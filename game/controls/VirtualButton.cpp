/*
 * Stores the frame number of the last press and release, and the edge queries compare it with the
 * current frame, so an edge ends by itself.
 */
#include "game/controls/VirtualButton.h"

#include "engine/core/Time.h"
#include "game/controls/VirtualInputManager.h"

void VirtualButton::Pressed() {
    // Repeated calls during a hold must not stamp a new frame.
    if (m_Pressed) return;
    m_Pressed = true;
    m_LastPressedFrame = Time::frameCount();
}

void VirtualButton::Released() {
    m_Pressed = false;
    m_ReleasedFrame = Time::frameCount();
}

void VirtualButton::Remove() const { VirtualInputManager::UnRegisterVirtualButton(std::string_view(name)); }

bool VirtualButton::GetButtonDown() const { return m_LastPressedFrame == Time::frameCount(); }
bool VirtualButton::GetButtonUp() const { return m_ReleasedFrame == Time::frameCount(); }

#pragma once
// A named value between an input source (the on-screen stick, the tilt
// steering) and its readers. The registry holds it by name; the source keeps
// its own handle, so a source whose axis was replaced under its name goes on
// writing into an object nobody reads any more.

#include <string>

class VirtualAxis {
public:
    explicit VirtualAxis(std::string name, bool matchWithInputManager = true)
        : name(std::move(name)), matchWithInputManager(matchWithInputManager) {}

    const std::string name;
    float m_Value = 0;
    // False would make the name always read from the virtual registry, even
    // where a platform axis of that name exists.
    bool matchWithInputManager = true;

    void Update(float value) { m_Value = value; }
    float GetValue() const { return m_Value; }
    // Unregisters whatever axis is registered under this axis's name.
    void Remove() const;
};

#pragma once
// Something that flies the aeroplane instead of the player: the scenario
// runner's `autopilot on` and the headless demo flight engage it. Create()
// hands out the flight autopilot; NullAutopilot stands in where a test wants
// a pilot that says it is missing and does nothing.

#include <memory>
#include <string>

class Autopilot {
public:
    virtual ~Autopilot() = default;

    // A real pilot sits behind this one; false for NullAutopilot.
    virtual bool available() const { return false; }
    // For messages: which pilot this is.
    virtual std::string name() const = 0;

    // When engaged, between frames. It may look up scene objects and keep
    // Refs to them; it must not load scenes or run frames.
    virtual void Engage() {}
    // When disengaged, between frames; it lets go of every control it holds.
    virtual void Disengage() {}
    // Before each frame while engaged, with the frame's real time in seconds.
    // It may write input (tilt, keys, pointer) for the frame about to run.
    virtual void Drive(float unscaledDeltaTime) {}
    // From now on, while engaged, it flies the aeroplane into the nearest
    // solid obstacle (a hillside, say) fast enough to wreck it, for scripted
    // crashes. False when this pilot cannot.
    virtual bool Crash() { return false; }

    // The pilot the app uses.
    static std::unique_ptr<Autopilot> Create();
};

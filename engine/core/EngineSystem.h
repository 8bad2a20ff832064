#pragma once
// A part of the engine that takes a share of every frame (physics, tweens,
// input, audio, rendering). The runtime calls these in the frame's order;
// each has an empty default body.

class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // First in the frame: turn device events into input state.
    virtual void BeginFrame() {}
    // One physics step of dt seconds, after every FixedUpdate; contact
    // callbacks are dispatched from here.
    virtual void FixedStep(float dt) {}
    // After the routines: game-time and real-time advances of this frame.
    virtual void Animate(float deltaTime, float unscaledDeltaTime) {}
    // After LateUpdate.
    virtual void Render() {}
    // Before a scene's objects are destroyed.
    virtual void SceneUnloading(Scene& scene) {}
    // Lower runs first within each phase.
    virtual int order() const { return 0; }
};

#pragma once
// A part of the engine that takes a share of every frame (physics, tweens,
// input, audio, rendering). The runtime calls these in the frame's order;
// each has an empty default body. Systems are owned by the runtime and live
// until it ends, after every scene has been unloaded.

class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // First in the frame, before any Start, FixedUpdate or Update: turn
    // device events into input state. May touch anything; no game hook has
    // run yet this frame.
    virtual void BeginFrame() {}
    // Once per fixed step, after the Starts that were due and before the
    // step's first FixedUpdate; dt is Time::fixedDeltaTime (s). The place to
    // set what the step's game code reads (a replay's inputs). Nothing of
    // this step has run yet.
    virtual void BeginFixedStep(float dt) {}
    // Once per fixed step, after every FixedUpdate of that step and before
    // the routines waiting for it; dt is Time::fixedDeltaTime (s). Contact
    // callbacks are dispatched from here; objects destroyed by them stay
    // readable until the end of the frame.
    virtual void FixedStep(float dt) {}
    // After the routine pass: advance by the frame's game time and real time
    // (s). Game code has had its Update; LateUpdate comes next.
    virtual void Animate(float deltaTime, float unscaledDeltaTime) {}
    // After LateUpdate; should only read the scene. Destructions queued this
    // frame have not happened yet.
    virtual void Render() {}
    // Before the objects of `scene` get their OnDisable/OnDestroy and are
    // freed: drop whatever the system holds of them. The scene is still
    // intact; do not create objects in it.
    virtual void SceneUnloading(Scene& scene) {}
    // Before the objects of the scene of `buildIndex` are created, after the
    // scenes it replaces are gone: set up what its Awake and Start will read
    // (the random seed). Do not create objects here.
    virtual void SceneLoading(int buildIndex) {}
    // Lower runs first within each phase.
    virtual int order() const { return 0; }
};

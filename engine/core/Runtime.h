#pragma once
// The engine's runtime: loaded scenes, the frame loop, lifecycle dispatch,
// routines, deferred destruction and the engine systems. One exists at a time
// (tests make their own); the static APIs (Time, SceneManager, Destroy, ...)
// reach it through Current().

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneList.h"
#include "engine/core/TypeCast.h"
#include "engine/routines/RoutineScheduler.h"

class Behaviour;
class Component;
class GameObject;
class AsyncOperation;

class Runtime {
public:
    // Without a clock the runtime owns a manual one.
    explicit Runtime(Clock* clock = nullptr);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* TryCurrent() { return current_; }

    // --- frames ---
    // Reads the clock and runs one frame with the real time elapsed since the last.
    void Tick();
    void Frame(double realDeltaSeconds);
    // Advances the manual clock by dt and runs a frame, n times (tests, scripts).
    void RunFrames(int n, double dt = 1.0 / 60.0);
    // Runs frames of dt until `seconds` of real time have passed.
    void RunSeconds(double seconds, double dt = 1.0 / 60.0);
    ManualClock* manualClock() { return manualClock_; }

    // --- systems ---
    template <class T> T* GetSystem() const {
        for (const auto& s : systems_)
            if (auto* t = TypeCast<T, EngineSystem>::Of(s.get())) return t;
        return nullptr;
    }
    template <class T, class... Args> T& GetOrAddSystem(Args&&... args) {
        if (T* t = GetSystem<T>()) return *t;
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        AddSystem(std::move(owned));
        return ref;
    }
    void AddSystem(std::unique_ptr<EngineSystem> system);

    // --- scenes ---
    // Builds the scene list from the loader (scene files) for LoadScene.
    using SceneLoader = SceneList::SceneLoader;
    void SetSceneLoader(SceneLoader loader, int sceneCount) { scenes_.SetLoader(std::move(loader), sceneCount); }
    int sceneCountInBuildSettings() const { return scenes_.sceneCount(); }
    // Replaces the loaded scenes by the one of that build index at the end of
    // this frame. The latest request (this or LoadSceneAsync) wins; an index
    // outside the build list is refused with an error.
    void LoadScene(int buildIndex) { scenes_.RequestLoad(buildIndex); }
    // Loads at the end of this frame (progress 0.9) and activates at the end
    // of the first frame in which allowSceneActivation is true (progress 1,
    // isDone). A refused index gives an operation that is done at once.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) { return scenes_.RequestLoadAsync(buildIndex); }
    // Unloads the loaded scenes and loads now; false when the loader failed
    // (the new scene is then left empty) or the index is not in the build
    // list (nothing changes). Not from inside a lifecycle hook: use LoadScene.
    bool LoadSceneNow(int buildIndex);
    // A new empty scene, made active beside the loaded ones, whose objects are
    // created by `build` and then activated in creation order like a loaded
    // file; then every component runs Start.
    Scene& BuildScene(const std::string& name, const std::function<void()>& build, int buildIndex = -2);
    Scene& activeScene() { return scenes_.active(); }
    Scene& persistentScene() { return scenes_.persistent(); }
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes_.loaded(); }
    // Runs OnDisable/OnDestroy for every object of the loaded scenes (not the
    // persistent one) and frees them.
    void UnloadAllScenes();

    RoutineScheduler& routines() { return routines_; }

    // --- lifecycle, called by GameObject and Behaviour ---
    // True while some scene is being built; its objects wait for activation.
    bool activationSuspended() const { return loadingDepth_ > 0; }
    void RefreshActivation(GameObject* root);
    void ComponentAdded(Component* c);
    void BehaviourEnabledChanged(Behaviour* b, bool enabled);
    void QueueDestroy(Object* o);
    void MarkPersistent(GameObject* o);
    // Runs Start of every enabled component that has not started yet.
    void FlushStarts();
    // A behaviour being freed leaves the update list.
    void ForgetBehaviour(Behaviour* b);

    // One Update pass over the enabled behaviours, alone (benchmarks only).
    void RunUpdatePassForBenchmark();

private:
    void RunFixedSteps(double scaledDelta);
    template <class Call> void RunPass(Behaviour::Pass pass, const Call& call);
    void CompactPassList(Behaviour::Pass pass);
    void ActivateObject(ObjectHandle h);
    void DeactivateObject(ObjectHandle h);
    void EnableComponent(Component* c);
    void JoinUpdates(Component* c);
    void DisableComponent(Component* c);
    void StopRoutinesOf(Component* c);
    void FlushDestroyed();
    void DestroyNow(GameObject* o);
    void DestroyComponentNow(Component* c);
    void RunDestroyHooks(ObjectHandle h);
    void FreeObjects(const std::vector<ObjectHandle>& nodes);
    void MoveRootToPersistent(GameObject* root);
    void UnloadScene(Scene& scene);
    void ProcessSceneChange();
    bool IsLoading(const GameObject* go) const;
    void ActivateLoadedRoots(Scene& s);
    template <class Fill> bool FillScene(Scene& s, const Fill& fill);

    // A list for one walk over a subtree, taken from walkLists_ for the
    // walk's nesting depth (a hook inside a walk may start another) and
    // given back, empty, when the walk ends.
    class WalkList {
    public:
        explicit WalkList(Runtime& rt);
        ~WalkList();
        WalkList(const WalkList&) = delete;
        WalkList& operator=(const WalkList&) = delete;
        std::vector<ObjectHandle>& nodes() { return nodes_; }

    private:
        Runtime& rt_;
        std::vector<ObjectHandle>& nodes_;
    };
    // Appends the pre-order handles of the subtree, so a walk survives
    // callbacks that reshape it.
    void Snapshot(GameObject* root, std::vector<ObjectHandle>& out);
    // Room for walks over every object loaded, made at a scene load so that
    // activating or destroying objects in play allocates nothing.
    void ReserveWalks();

    static inline Runtime* current_ = nullptr;

    std::unique_ptr<ManualClock> ownedClock_;
    Clock* clock_ = nullptr;
    ManualClock* manualClock_ = nullptr;
    double lastNow_ = 0;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    SceneList scenes_;

    RoutineScheduler routines_;
    // For each pass, the started, enabled behaviours on active objects whose
    // type has its hook, in the order they joined; null = removed.
    struct PassList {
        std::vector<Behaviour*> list;
        bool dirty = false;  // holds nulls; compacted before the next outermost pass
    };
    PassList passes_[Behaviour::kPasses];
    int updatePassDepth_ = 0;
    std::vector<Ref<Component>> pendingStart_;   // enabled, not yet started
    std::vector<ObjectHandle> destroyQueue_;
    std::vector<ObjectHandle> destroyBatch_;     // the queue being flushed; kept for its capacity
    std::vector<ObjectHandle> persistAfterLoad_; // roots marked to survive while their scene was built
    std::deque<std::vector<ObjectHandle>> walkLists_;  // [depth]; a deque keeps the outer walks' lists in place
    std::size_t walkDepth_ = 0;                        // walks running now, one inside the other
    std::vector<GameObject*> walkStack_;               // Snapshot's own, which runs no hooks
    double fixedAccumulator_ = 0;                // banked scaled time, s
    int loadingDepth_ = 0;
};

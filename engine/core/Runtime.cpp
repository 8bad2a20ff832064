/*
 * Drives the frame loop and carries components through Awake, OnEnable, Start, the update passes,
 * OnDisable and OnDestroy. Enabling a component for the first time puts it in pendingStart_;
 * FlushStarts runs its Start and only then enters it in the pass lists that RunPass walks. Queued
 * destruction and requested scene loads wait for the end of Frame. Since a hook may free, disable
 * or create objects, the code around hooks holds ObjectHandles and looks them up again before it
 * touches an object. Subtree walks run on a Snapshot, kept in a list that WalkList lends per
 * nesting depth.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace {
// Sums of frame times round; a fixed step this close to banked is due.
constexpr double kStepTolerance = 1e-9;
// Hooks that keep creating objects while their scene unloads get this many
// more rounds of hooks; what is left after that is freed silently.
constexpr int kUnloadRounds = 8;

// Lists sized at each scene load, for walks nested this deep; deeper ones start empty.
constexpr std::size_t kWalkDepthsReserved = 4;

// The cast is unchecked, so the handle must come from a GameObject. Null means the object has been
// freed.
GameObject* LiveObject(ObjectHandle h) { return static_cast<GameObject*>(Object::Lookup(h)); }
}  // namespace

// Binds nodes_ before raising walkDepth_, so the outermost walk uses list 0. With two walks
// running, walkDepth_ is 2 and a third takes walkLists_[2], adding it if that depth was never
// reached before.
Runtime::WalkList::WalkList(Runtime& rt)
    : rt_(rt), nodes_(rt.walkDepth_ < rt.walkLists_.size() ? rt.walkLists_[rt.walkDepth_] : rt.walkLists_.emplace_back()) {
    ++rt_.walkDepth_;
}

Runtime::WalkList::~WalkList() {
    // Clearing keeps the capacity, so the next walk at this depth reuses the room.
    nodes_.clear();
    --rt_.walkDepth_;
}

// Pre-order without recursion. Children are pushed in reverse so that the first is popped first:
// for R with children A and B the stack gets B, then A, and the output is R, A, A's subtree, B.
// RefreshActivation needs parents before children, and FreeObjects frees in the reverse order.
void Runtime::Snapshot(GameObject* root, std::vector<ObjectHandle>& out) {
    walkStack_.clear();
    walkStack_.push_back(root);
    while (!walkStack_.empty()) {
        GameObject* g = walkStack_.back();
        walkStack_.pop_back();
        out.push_back(g->handle());
        const auto& ch = g->transform->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) walkStack_.push_back((*it)->gameObject);
    }
}

void Runtime::ReserveWalks() {
    std::size_t objects = scenes_.persistent().objectCount();
    for (const auto& s : scenes_.loaded()) objects += s->objectCount();
    while (walkLists_.size() < kWalkDepthsReserved) walkLists_.emplace_back();
    // Covers lists that deeper walks added earlier too; reserve never shrinks one.
    for (auto& list : walkLists_) list.reserve(objects);
    walkStack_.reserve(objects);
}

Runtime::Runtime(Clock* clock) {
    assert(current_ == nullptr && "one runtime at a time");
    current_ = this;
    if (!clock) {
        ownedClock_ = std::make_unique<ManualClock>();
        clock = ownedClock_.get();
    }
    clock_ = clock;
    // A clock passed in may be manual as well, and RunFrames then advances it. For other clocks
    // this is null.
    manualClock_ = dynamic_cast<ManualClock*>(clock);
    // The first Tick measures from here, not from the clock's zero.
    lastNow_ = clock_->Now();
    Time::Reset();
    for (PassList& p : passes_) p.list.reserve(1024);
    pendingStart_.reserve(256);
    destroyQueue_.reserve(64);
    destroyBatch_.reserve(64);
}

// Scenes go first, while systems and routines still exist: unloading calls SceneUnloading on each
// system and may stop routines. current_ is cleared last, so hooks run on the way can still reach
// Current().
Runtime::~Runtime() {
    UnloadAllScenes();
    UnloadScene(scenes_.persistent());
    UnloadAllScenes();  // whatever the persistent objects' hooks created
    routines_.StopEverything();
    systems_.clear();
    current_ = nullptr;
}

Runtime& Runtime::Current() {
    assert(current_ && "no runtime");
    return *current_;
}

void Runtime::AddSystem(std::unique_ptr<EngineSystem> system) {
    systems_.push_back(std::move(system));
    // Stable, so systems of equal order() stay in the order they were added.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

// ---------------------------------------------------------------- frames

void Runtime::Tick() {
    double now = clock_->Now();
    // A clock that steps back gives a frame of zero length, and lastNow_ still follows it.
    double dt = std::max(0.0, now - lastNow_);
    lastNow_ = now;
    Frame(dt);
}

void Runtime::RunFrames(int n, double dt) {
    for (int i = 0; i < n; ++i) {
        // With a manual clock the delta is measured by Tick from the advanced clock; otherwise dt
        // goes straight to Frame and the clock is not read.
        if (manualClock_) {
            manualClock_->Advance(dt);
            Tick();
        } else {
            Frame(dt);
        }
    }
}

void Runtime::RunSeconds(double seconds, double dt) {
    // Rounds to the nearest whole number of frames: 1 s at dt 0.3 gives 3.33 + 0.5, cut to 3
    // frames. dt must be positive, since it is the divisor.
    int n = static_cast<int>(seconds / dt + 0.5);
    RunFrames(n, dt);
}

void Runtime::Frame(double realDelta) {
    if (!(realDelta >= 0)) realDelta = 0;  // also NaN
    ++Time::frameCount_;
    Time::unscaledDeltaTime_ = static_cast<float>(realDelta);
    Time::unscaledTime_ += realDelta;
    Time::realtime_ += realDelta;
    // The cap bounds the game time of one frame, so a stall never turns into
    // a burst of fixed steps.
    double scaled = std::min(realDelta * Time::timeScale_, static_cast<double>(Time::maximumDeltaTime_));
    // Only game time is scaled and capped. With a cap of 0.1 and a scale of 1, a 2 s stall adds 2
    // to realtime_ and unscaledTime_ but 0.1 to time_.
    Time::time_ += scaled;
    Time::deltaTime_ = static_cast<float>(scaled);

    // Index walks: a phase may add a system.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();
    // Starts run here see the frame's deltaTime_; those flushed inside a fixed step see the fixed
    // one.
    FlushStarts();
    RunFixedSteps(scaled);
    // The fixed steps overwrote deltaTime_; Update, Animate and LateUpdate need the frame's value
    // back.
    Time::deltaTime_ = static_cast<float>(scaled);

    // Catches components enabled during the fixed steps, so they get their Start and first Update
    // in this same frame.
    FlushStarts();
    RunPass(Behaviour::UpdatePass, [](Behaviour* b) { b->Update(); });
    routines_.ResumeFramePass();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Animate(Time::deltaTime_, Time::unscaledDeltaTime_);
    RunPass(Behaviour::LatePass, [](Behaviour* b) { b->LateUpdate(); });
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();

    // Both come after the passes and Render, when this frame's own walks over the pass lists are
    // over.
    FlushDestroyed();
    ProcessSceneChange();
}

// Banks the frame's time and spends it in whole steps. With a step of 0.02, a frame of 0.05 runs
// two steps and keeps 0.01; the next 0.05 makes 0.06 and runs three. The step must be positive, or
// the loop would not end.
void Runtime::RunFixedSteps(double scaled) {
    const double step = Time::fixedDeltaTime_;
    fixedAccumulator_ += scaled;
    while (fixedAccumulator_ >= step - kStepTolerance) {
        fixedAccumulator_ -= step;
        Time::inFixed_ = true;
        Time::deltaTime_ = Time::fixedDeltaTime_;
        Time::fixedTime_ += step;
        FlushStarts();
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFixedStep(Time::fixedDeltaTime_);
        RunPass(Behaviour::FixedPass, [](Behaviour* b) { b->FixedUpdate(); });
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(Time::fixedDeltaTime_);
        routines_.ResumeFixedPass();
        Time::inFixed_ = false;
    }
    // A step taken within the tolerance can leave a tiny negative rest, which would otherwise be
    // carried into later frames.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

// Behaviours enabled during a pass join the next one; a behaviour joins the
// list only once it has started, so a pass never runs one before its Start.
template <class Call>
void Runtime::RunPass(Behaviour::Pass pass, const Call& call) {
    // No list is compacted while any pass walks one (a hook may run another pass).
    if (updatePassDepth_ == 0 && passes_[pass].dirty) CompactPassList(pass);
    ++updatePassDepth_;
    const std::vector<Behaviour*>& list = passes_[pass].list;
    // The length is fixed before the first call, which is what leaves late joiners to the next
    // pass. Entries are read by index because JoinUpdates may reallocate the vector during a call.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Behaviour* b = list[i]) call(b);
    --updatePassDepth_;
}

void Runtime::RunUpdatePassForBenchmark() {
    RunPass(Behaviour::UpdatePass, [](Behaviour* b) { b->Update(); });
}

// Closes the gaps and keeps the order. Each passIndex_ has to follow its behaviour, because
// ForgetBehaviour clears the slot it names: [A, null, B] becomes [A, B] and B's index goes from 2
// to 1.
void Runtime::CompactPassList(Behaviour::Pass pass) {
    std::vector<Behaviour*>& list = passes_[pass].list;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (Behaviour* b = list[i]) {
            b->passIndex_[pass] = static_cast<int>(kept);
            list[kept++] = b;
        }
    }
    list.resize(kept);
    passes_[pass].dirty = false;
}

void Runtime::FlushStarts() {
    // An index walk: a Start may enable more components, whose Start then
    // runs in this same flush.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        // Skips components freed or disabled while they waited, and repeated entries: one enabled,
        // disabled and enabled again before its Start is listed twice, and the second entry finds
        // started_ set.
        if (!c || c->started_ || !c->live_) continue;
        const ObjectHandle ch = c->handle();
        // Set before the call, so a flush nested in Start does not start it again, and a component
        // that disables and re-enables itself there joins the passes directly.
        c->started_ = true;
        c->Start();
        if (Object::Lookup(ch) == c && c->live_) JoinUpdates(c);  // unless its Start disabled it
    }
    pendingStart_.clear();
}

// ---------------------------------------------------------------- lifecycle

bool Runtime::IsLoading(const GameObject* go) const { return go->scene_ && go->scene_->loading_; }

// Brings activeInHierarchy_ in line with activeSelf_ and the parents, and runs hooks only where
// the value flips. When a root is switched off, an active child flips after it because its parent
// is now inactive; a child that was already off gets no hooks.
void Runtime::RefreshActivation(GameObject* root) {
    if (!root || IsLoading(root)) return;
    WalkList walk(*this);
    std::vector<ObjectHandle>& nodes = walk.nodes();
    Snapshot(root, nodes);
    for (ObjectHandle h : nodes) {
        GameObject* go = LiveObject(h);
        if (!go || go->destroyed_) continue;
        Transform* p = go->transform->parent();
        bool should = go->activeSelf_ && (!p || p->gameObject->activeInHierarchy_);
        if (should == go->activeInHierarchy_) continue;
        // Stored before the hooks run: they see the new state, and ActivateObject or
        // DeactivateObject stops early if one of them flips it back.
        go->activeInHierarchy_ = should;
        if (should)
            ActivateObject(h);
        else
            DeactivateObject(h);
    }
}

// Each hook may deactivate the object, add components or free the object
// (a scene change): every step re-reads the object through its handle.
void Runtime::ActivateObject(ObjectHandle h) {
    // Two loops, so the components counted here get their Awake before this method enables the
    // first of them. Those a hook adds later lie beyond n and go through ComponentAdded. The
    // handle must be live on entry.
    const std::size_t n = LiveObject(h)->components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        GameObject* go = LiveObject(h);
        if (!go || !go->activeInHierarchy_ || i >= go->components_.size()) return;
        Component* c = go->components_[i].get();
        // Awake runs once in a component's life; on a later activation only the second loop has
        // work to do.
        if (c->awoken_ || c->destroyed_) continue;
        c->awoken_ = true;
        c->Awake();
    }
    for (std::size_t i = 0; i < n; ++i) {
        GameObject* go = LiveObject(h);
        if (!go || !go->activeInHierarchy_ || i >= go->components_.size()) return;
        Component* c = go->components_[i].get();
        // live_ may be set already: awoken_ is true during Awake, so BehaviourEnabledChanged can
        // enable a component before this loop reaches it.
        if (c->awoken_ && !c->live_ && !c->destroyed_ && c->isEnabled()) EnableComponent(c);
    }
}

void Runtime::DeactivateObject(ObjectHandle h) {
    const std::size_t n = LiveObject(h)->components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        GameObject* go = LiveObject(h);
        if (!go || go->activeInHierarchy_ || i >= go->components_.size()) return;  // freed, or activated again
        Component* c = go->components_[i].get();
        const ObjectHandle ch = c->handle();
        if (c->live_) DisableComponent(c);
        // Routines end when the object is deactivated, even for a component that was not live.
        // Disabling a single behaviour leaves its routines alone, as DisableComponent does not
        // touch them.
        if (Object::Lookup(ch)) StopRoutinesOf(c);
    }
}

void Runtime::StopRoutinesOf(Component* c) {
    if (!c->isBehaviour_) return;
    auto* b = static_cast<Behaviour*>(c);
    if (b->routineCount_ > 0) routines_.StopAll(b);
}

void Runtime::ComponentAdded(Component* c) {
    GameObject* go = c->gameObject;
    // Nothing is lost by returning: a component added to a loading or inactive object gets its
    // Awake from ActivateObject later.
    if (IsLoading(go) || go->destroyed_ || !go->activeInHierarchy_) return;
    ObjectHandle ch = c->handle();
    c->awoken_ = true;
    c->Awake();
    if (Object::Lookup(ch) != c) return;
    // go is still valid, since it owns c and c was just found alive.
    if (go->activeInHierarchy_ && !c->live_ && !c->destroyed_ && c->isEnabled()) EnableComponent(c);
}

void Runtime::BehaviourEnabledChanged(Behaviour* b, bool enabled) {
    GameObject* go = b->gameObject;
    // A change ignored because the object is inactive or loading takes effect later, when
    // ActivateObject asks isEnabled().
    if (!go || !b->awoken_ || b->destroyed_ || IsLoading(go) || !go->activeInHierarchy_) return;
    if (enabled && !b->live_) EnableComponent(b);
    if (!enabled && b->live_) DisableComponent(b);
}

// live_ is set before OnEnable, so a component that disables itself there goes through
// DisableComponent and the check below sees it. A first enable waits in pendingStart_ for Start; a
// later one rejoins the end of the pass lists at once.
void Runtime::EnableComponent(Component* c) {
    ObjectHandle ch = c->handle();
    c->live_ = true;
    c->OnEnable();
    if (Object::Lookup(ch) != c || !c->live_) return;  // freed, or disabled again by its own OnEnable
    if (c->started_)
        JoinUpdates(c);
    else
        pendingStart_.push_back(Ref<Component>(c));
}

// Bit p of passes_ selects list p: binary 101 enters lists 0 and 2. passIndex_ holds one place per
// pass, so joined_ must bar a second entry, which ForgetBehaviour could not find.
void Runtime::JoinUpdates(Component* c) {
    if (!c->isBehaviour_) return;
    auto* b = static_cast<Behaviour*>(c);
    if (b->joined_) return;
    b->joined_ = true;
    for (int p = 0; p < Behaviour::kPasses; ++p) {
        if (!(b->passes_ & (1 << p))) continue;
        std::vector<Behaviour*>& list = passes_[p].list;
        b->passIndex_[p] = static_cast<int>(list.size());
        list.push_back(b);
    }
}

// The component leaves the pass lists before OnDisable runs, so no list points to it if that hook
// frees it. Callers must look c up again before using it afterwards.
void Runtime::DisableComponent(Component* c) {
    c->live_ = false;
    if (c->isBehaviour_) ForgetBehaviour(static_cast<Behaviour*>(c));
    c->OnDisable();
}

// Slots are set to null rather than erased, because a running pass walks the list by index and an
// erase would make it skip the next behaviour. The cost does not depend on the list's length.
void Runtime::ForgetBehaviour(Behaviour* b) {
    if (!b->joined_) return;
    b->joined_ = false;
    for (int p = 0; p < Behaviour::kPasses; ++p) {
        int& at = b->passIndex_[p];
        if (at < 0) continue;
        passes_[p].list[static_cast<std::size_t>(at)] = nullptr;
        at = -1;
        passes_[p].dirty = true;
    }
}

// Keeps a handle, so an object queued twice is found gone the second time.
void Runtime::QueueDestroy(Object* o) { destroyQueue_.push_back(o->handle()); }

void Runtime::FlushDestroyed() {
    // Hooks may queue more; those go into the other buffer and get their turn.
    while (!destroyQueue_.empty()) {
        // destroyBatch_ is empty here, so the swap hands hooks an empty queue to push to while the
        // batch is walked.
        destroyBatch_.swap(destroyQueue_);
        for (std::size_t i = 0; i < destroyBatch_.size(); ++i) {
            Object* o = Object::Lookup(destroyBatch_[i]);
            if (!o) continue;  // already gone, e.g. with a destroyed parent
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
        destroyBatch_.clear();
    }
}

// Marks the subtree, runs its hooks parents first, unlinks the root and then frees everything.
// Only the root is unlinked, since the links below it go with the subtree.
void Runtime::DestroyNow(GameObject* root) {
    const ObjectHandle rootHandle = root->handle();
    WalkList walk(*this);
    std::vector<ObjectHandle>& nodes = walk.nodes();
    Snapshot(root, nodes);
    // Marked first: a marked object can neither be moved nor be given
    // children, so the subtree freed below is exactly this snapshot.
    for (ObjectHandle h : nodes) LiveObject(h)->destroyed_ = true;
    for (ObjectHandle h : nodes)
        if (LiveObject(h)) RunDestroyHooks(h);
    GameObject* go = LiveObject(rootHandle);
    if (!go) return;  // a hook unloaded its scene
    if (Transform* p = go->transform->parent_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), go->transform), sib.end());
        go->transform->parent_ = nullptr;
        go->transform->Touch();
    } else if (Scene* scene = go->scene_) {
        auto& roots = scene->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
    }
    FreeObjects(nodes);
}

void Runtime::RunDestroyHooks(ObjectHandle h) {
    GameObject* go = LiveObject(h);
    // Set directly, without RefreshActivation. From here ComponentAdded and
    // BehaviourEnabledChanged return early for this object, so its hooks cannot wake or enable
    // anything on it.
    go->activeInHierarchy_ = false;
    const std::size_t n = go->components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!(go = LiveObject(h)) || i >= go->components_.size()) return;
        Component* c = go->components_[i].get();
        const ObjectHandle ch = c->handle();
        if (c->live_) DisableComponent(c);
        if (Object::Lookup(ch)) StopRoutinesOf(c);
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!(go = LiveObject(h)) || i >= go->components_.size()) return;
        Component* c = go->components_[i].get();
        // A component that never had its Awake gets no OnDestroy. This is a second loop so that
        // the object's live components are disabled before the first OnDestroy.
        if (c->awoken_ && !c->destroyed_) c->OnDestroy();
    }
}

void Runtime::FreeObjects(const std::vector<ObjectHandle>& nodes) {
    // One pass over each scene's list, not one search per object: a subtree
    // of thousands of objects would make freeing it quadratic.
    std::unordered_map<const GameObject*, std::size_t> slot;  // its place in `nodes`
    std::vector<Scene*> scenes;
    for (ObjectHandle h : nodes) {
        GameObject* g = LiveObject(h);
        if (!g || !g->scene_) continue;
        // The size is read before the insertion, so live objects get places 0, 1, 2 and so on in
        // the order of `nodes`, without gaps for freed ones.
        slot.emplace(g, slot.size());
        if (std::find(scenes.begin(), scenes.end(), g->scene_) == scenes.end()) scenes.push_back(g->scene_);
    }
    // Places follow pre-order, with each child behind its parent, so popping from the back frees
    // children first.
    std::vector<std::unique_ptr<GameObject>> doomed(slot.size());
    for (Scene* scene : scenes) {
        auto& objs = scene->objects_;
        // Kept objects slide down over the freed ones: in [A, X, B] without X, A stays, B moves
        // from 2 to 1, and kept ends at 2.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < objs.size(); ++i) {
            if (auto it = slot.find(objs[i].get()); it != slot.end())
                doomed[it->second] = std::move(objs[i]);
            else if (kept++ != i)
                objs[kept - 1] = std::move(objs[i]);
        }
        objs.resize(kept);
    }
    // Children before parents, and only once every list is consistent again.
    while (!doomed.empty()) doomed.pop_back();
}

void Runtime::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject;
    if (c == go->transform) {
        Debug::LogError("a Transform cannot be destroyed; destroy its object '" + go->Path() + "' instead");
        return;
    }
    if (c->destroyed_) return;
    const ObjectHandle ch = c->handle();
    if (c->live_) DisableComponent(c);
    if (Object::Lookup(ch) != c) return;
    // Needed even if the component was disabled long ago, since its routines survive that.
    StopRoutinesOf(c);
    if (c->awoken_) c->OnDestroy();
    if (Object::Lookup(ch) != c) return;
    c->destroyed_ = true;
    auto& comps = c->gameObject->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
    if (it == comps.end()) return;
    // Taken out of the list before it dies, so its destructor, run on return, finds components_
    // already without it.
    std::unique_ptr<Component> doomed = std::move(*it);
    comps.erase(it);
}

// Works on the root, so marking any object keeps its whole tree. Marking it again has no effect.
void Runtime::MarkPersistent(GameObject* o) {
    GameObject* root = o->transform->root()->gameObject;
    if (root->destroyed_) {
        Debug::LogWarning("'" + root->Path() + "' is being destroyed; it cannot survive scene loads");
        return;
    }
    if (root->scene_ == &scenes_.persistent()) return;
    if (IsLoading(root)) {
        // Moved once its scene is complete, so it is activated in file order.
        persistAfterLoad_.push_back(root->handle());
        return;
    }
    MoveRootToPersistent(root);
}

// Moves the root entry first, then the ownership of each object in the tree. The objects stay at
// their addresses, so pointers to them hold, and no hooks run.
void Runtime::MoveRootToPersistent(GameObject* root) {
    if (Scene* from = root->scene_) {
        auto& roots = from->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
    }
    scenes_.persistent().roots_.push_back(root);
    std::vector<ObjectHandle> nodes;
    Snapshot(root, nodes);
    for (ObjectHandle h : nodes) {
        GameObject* g = LiveObject(h);
        if (g->scene_) {
            auto& objs = g->scene_->objects_;
            auto it = std::find_if(objs.begin(), objs.end(), [g](const auto& p) { return p.get() == g; });
            if (it != objs.end()) {
                scenes_.persistent().objects_.push_back(std::move(*it));
                objs.erase(it);
            }
        }
        g->scene_ = &scenes_.persistent();
    }
}

// ---------------------------------------------------------------- scenes

void Runtime::ProcessSceneChange() {
    std::shared_ptr<AsyncOperation> op;
    const int index = scenes_.TakeDueLoad(op);
    if (index < 0) return;
    LoadSceneNow(index);
    // Marked done only after the load, so the new scene has been activated and started by then. A
    // load that failed completes its operation too.
    if (op) {
        op->progress = 1.0f;
        op->isDone = true;
    }
}

void Runtime::UnloadScene(Scene& scene) {
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->SceneUnloading(scene);
    std::vector<ObjectHandle> nodes;
    // Hooks may create objects in this scene; they get their hooks in a next round.
    for (int round = 0;; ++round) {
        nodes.clear();
        for (GameObject* root : std::vector<GameObject*>(scene.roots_)) Snapshot(root, nodes);
        // Objects marked in an earlier round are still in the scene but have had their hooks, so
        // only new ones remain. If the hooks created none, the second round finds the list empty
        // and ends the loop.
        std::erase_if(nodes, [&scene](ObjectHandle h) {
            GameObject* g = LiveObject(h);
            return !g || g->scene_ != &scene || g->destroyed_;
        });
        if (nodes.empty()) break;
        // Hooks run in rounds 0 to 7; round 8 only logs.
        if (round == kUnloadRounds) {
            Debug::LogError("objects keep being created while scene '" + scene.name +
                            "' unloads; the last ones are freed without their hooks");
            break;
        }
        for (ObjectHandle h : nodes) LiveObject(h)->destroyed_ = true;
        for (ObjectHandle h : nodes)
            if (LiveObject(h)) RunDestroyHooks(h);
    }
    std::vector<std::unique_ptr<GameObject>> doomed;
    // Emptied by a swap, so the scene lists nothing while the destructors run. Nothing was freed
    // by the rounds above, so a hook could still reach objects whose hooks had already run.
    doomed.swap(scene.objects_);
    scene.roots_.clear();
    while (!doomed.empty()) doomed.pop_back();
}

// Each scene leaves the list before its hooks run. The loop asks again after each one, so it also
// takes scenes that those hooks added.
void Runtime::UnloadAllScenes() {
    while (std::unique_ptr<Scene> scene = scenes_.PopNewest()) UnloadScene(*scene);
}

// Fills a new scene with its activation held back; false when `fill` failed
// or threw (the message is logged).
template <class Fill>
bool Runtime::FillScene(Scene& s, const Fill& fill) {
    // A fill that throws ends in the handlers below, so both values are put back. If loading_
    // stayed true, RefreshActivation would skip this scene's objects for good.
    s.loading_ = true;
    ++loadingDepth_;
    bool ok = false;
    try {
        ok = fill();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("building scene '") + s.name + "' failed: " + e.what());
    } catch (...) {
        Debug::LogError("building scene '" + s.name + "' failed");
    }
    --loadingDepth_;
    s.loading_ = false;
    return ok;
}

bool Runtime::LoadSceneNow(int buildIndex) {
    // Checked before anything is torn down, so a refused index leaves the loaded scenes as they
    // are.
    if (!scenes_.IsValidBuildIndex(buildIndex)) return false;
    // Drops a waiting LoadScene request, which would replace this scene at the end of the frame.
    // It comes before the unload, so a request made by an old scene's hook still stands.
    scenes_.ClearLoadRequest();
    UnloadAllScenes();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->SceneLoading(buildIndex);
    auto owned = std::make_unique<Scene>();
    owned->buildIndex = buildIndex;
    Scene& scene = scenes_.Add(std::move(owned));
    bool ok = FillScene(scene, [&] { return scenes_.Fill(buildIndex, scene); });
    if (!ok) {
        Debug::LogError("scene " + std::to_string(buildIndex) + " failed to load; it is left empty");
        // These handles name objects about to be freed below.
        persistAfterLoad_.clear();
        std::vector<std::unique_ptr<GameObject>> partial;  // never activated: no hooks to run
        partial.swap(scene.objects_);
        scene.roots_.clear();
        while (!partial.empty()) partial.pop_back();
    }
    ActivateLoadedRoots(scene);
    return ok;
}

// Unloads nothing, unlike LoadSceneNow. If `build` throws, the objects made up to then stay and
// are activated. The reference holds until the scene is unloaded.
Scene& Runtime::BuildScene(const std::string& name, const std::function<void()>& build, int buildIndex) {
    auto owned = std::make_unique<Scene>();
    owned->name = name;
    owned->buildIndex = buildIndex;
    Scene& scene = scenes_.Add(std::move(owned));
    FillScene(scene, [&] {
        build();
        return true;
    });
    ActivateLoadedRoots(scene);
    return scene;
}

void Runtime::ActivateLoadedRoots(Scene& s) {
    // Copied before the moves below, which take persistent roots out of s.roots_, and as handles
    // because activating one root may free another.
    std::vector<ObjectHandle> roots;  // file order, including roots about to leave for the persistent scene
    roots.reserve(s.roots_.size());
    for (GameObject* r : s.roots_) roots.push_back(r->handle());
    std::vector<ObjectHandle> persist;
    // Emptied first, because MarkPersistent adds to persistAfterLoad_ again if the object's scene
    // is still being built.
    persist.swap(persistAfterLoad_);
    for (ObjectHandle h : persist)
        if (GameObject* go = LiveObject(h)) MarkPersistent(go);
    ReserveWalks();
    for (ObjectHandle h : roots)
        if (GameObject* go = LiveObject(h)) RefreshActivation(go);
    // Held back until the roots have been through Awake and OnEnable, so a Start can rely on
    // objects later in the file.
    FlushStarts();
}

#include "engine/routines/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

RoutineScheduler::RoutineScheduler() { entries_.reserve(256); }
RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    if (!routine.valid()) return {};
    std::unique_ptr<RoutineEntry> e;
    if (!spare_.empty()) {
        e = std::move(spare_.back());
        spare_.pop_back();
        *e = RoutineEntry{};
    } else {
        e = std::make_unique<RoutineEntry>();
    }
    e->id = nextId_++;
    e->root = routine.release();
    e->root.promise().entry = e.get();
    e->current = e->root;
    e->owner = owner;
    e->ownerRaw = owner;
    if (owner) ++owner->routineCount_;
    RoutineEntry& ref = *e;
    entries_.push_back(std::move(e));
    RoutineHandle handle{ref.id};
    Resume(ref);
    return handle;
}

void RoutineScheduler::Resume(RoutineEntry& e) {
    e.executing = true;
    e.wait = WaitKind::None;
    e.current.resume();
    e.executing = false;
    if (e.finished && e.state == RoutineEntry::State::Running)
        End(e, RoutineEntry::State::Finished);
    else if (e.state != RoutineEntry::State::Running)
        DestroyFrame(e);
}

void RoutineScheduler::End(RoutineEntry& e, RoutineEntry::State state) {
    if (e.state == RoutineEntry::State::Running) {
        if (Behaviour* b = e.owner.get()) --b->routineCount_;
    }
    e.state = state;
    if (!e.executing) DestroyFrame(e);  // otherwise once it suspends
}

void RoutineScheduler::DestroyFrame(RoutineEntry& e) {
    if (e.root) {
        Routine::Handle root = std::exchange(e.root, {});
        e.current = {};
        root.destroy();
        e.predicate = nullptr;
    }
    needsCompact_ = true;
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        RoutineEntry& e = *entries_[i];
        if (e.id == handle.id && e.state == RoutineEntry::State::Running) {
            End(e, RoutineEntry::State::Stopped);
            return;
        }
    }
}

void RoutineScheduler::StopAll(Behaviour* owner) {
    ++passDepth_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        RoutineEntry& e = *entries_[i];
        if (e.ownerRaw == owner && e.state == RoutineEntry::State::Running) End(e, RoutineEntry::State::Stopped);
    }
    --passDepth_;
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::StopEverything() {
    ++passDepth_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        RoutineEntry& e = *entries_[i];
        if (e.state == RoutineEntry::State::Running) End(e, RoutineEntry::State::Stopped);
    }
    --passDepth_;
    if (passDepth_ == 0) Compact();
}

bool RoutineScheduler::Due(const RoutineEntry& e) const {
    switch (e.wait) {
        case WaitKind::NextFrame: return Time::frameCount() > e.frame;
        case WaitKind::GameSeconds: return Time::timeAsDouble() >= e.due - 1e-9;
        case WaitKind::RealSeconds: return Time::realtimeAsDouble() >= e.due - 1e-9;
        case WaitKind::Until: return Time::frameCount() > e.frame && (!e.predicate || e.predicate());
        default: return false;
    }
}

void RoutineScheduler::ResumeFramePass() {
    ++passDepth_;
    const std::size_t n = entries_.size();  // routines started during the pass wait for the next one
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *entries_[i];
        if (e.state != RoutineEntry::State::Running || e.wait == WaitKind::FixedUpdate) continue;
        if (!e.owner) {
            End(e, RoutineEntry::State::Stopped);
            continue;
        }
        if (Due(e)) Resume(e);
    }
    --passDepth_;
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::ResumeFixedPass() {
    ++passDepth_;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *entries_[i];
        if (e.state != RoutineEntry::State::Running || e.wait != WaitKind::FixedUpdate) continue;
        if (!e.owner) {
            End(e, RoutineEntry::State::Stopped);
            continue;
        }
        Resume(e);
    }
    --passDepth_;
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->root || entries_[i]->executing) {
            if (kept != i) entries_[kept] = std::move(entries_[i]);
            ++kept;
        } else {
            spare_.push_back(std::move(entries_[i]));
        }
    }
    entries_.resize(kept);
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
        return e->state == RoutineEntry::State::Running;
    }));
}

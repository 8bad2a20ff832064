#include "engine/routines/RoutineResumeStack.h"

#include <cstdint>

namespace {
// The moved slot's new place, or the pointer as it was if it pointed
// elsewhere. Compared as addresses: the old array is already freed.
RoutineSlot* Moved(RoutineSlot* p, std::uintptr_t from, std::size_t count, RoutineSlot* to) {
    const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(p) - from;
    if (offset >= count * sizeof(RoutineSlot)) return p;
    return to + offset / sizeof(RoutineSlot);
}
}  // namespace

bool RoutineResumeStack::Holds(const RoutineSlot* slot) {
    if (running == slot) return true;
    for (const Scope* s = top_; s; s = s->outer_)
        if (s->kept_ == slot) return true;
    return false;
}

void RoutineResumeStack::Divert(const RoutineSlot* slot) {
    if (running == slot) running = &ended;
    for (Scope* s = top_; s; s = s->outer_)
        if (s->kept_ == slot) s->kept_ = &ended;
}

void RoutineResumeStack::Rebase(const RoutineSlot* from, std::size_t count, RoutineSlot* to) {
    const auto at = reinterpret_cast<std::uintptr_t>(from);
    running = Moved(running, at, count, to);
    for (Scope* s = top_; s; s = s->outer_) s->kept_ = Moved(s->kept_, at, count, to);
}

#include "engine/routines/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/routines/RoutineScheduler.h"

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) return p.continuation;
    if (p.entry) p.entry->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Debug::LogError("routine ended by an unknown exception");
    }
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    handle_.promise().entry = awaiting.promise().entry;
    handle_.promise().continuation = awaiting;
    return handle_;
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineEntry* e = h.promise().entry;
    if (!e) return;
    e->current = h;
    e->wait = kind;
    e->frame = Time::frameCount();
    switch (kind) {
        case WaitKind::GameSeconds: e->due = Time::timeAsDouble() + seconds; break;
        case WaitKind::RealSeconds: e->due = Time::realtimeAsDouble() + seconds; break;
        case WaitKind::Until: e->predicate = std::move(predicate); break;
        default: break;
    }
}

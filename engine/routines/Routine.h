#pragma once
// Timed routines: C++20 coroutines that advance between frames.
//
//   Routine Lamp::SwitchOffLater() {
//       co_await WaitForSecondsRealtime(4);
//       bulb->SetActive(false);
//   }
//
// A routine is started on a Behaviour, which owns it; it ends when the owner's
// object is deactivated or destroyed, or with StopAllCoroutines. A routine may
// co_await another Routine, which then runs inside it. A Routine that is never
// started only holds its (unstarted) frame and frees it.

#include <coroutine>
#include <cstddef>
#include <utility>

#include "engine/routines/RoutineFramePool.h"
#include "engine/routines/RoutineResumeStack.h"
#include "engine/routines/RoutineSlot.h"

class Routine {
public:
    struct promise_type {
        std::coroutine_handle<promise_type> continuation;  // the routine awaiting this one, if nested
        static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { RoutineFramePool::Free(frame, size); }
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                // The slot is the routine's own, or `ended` if it was stopped
                // while it ran: either may be written.
                RoutineSlot* s = RoutineResumeStack::running;
                if (std::coroutine_handle<promise_type> outer = h.promise().continuation) {
                    s->current = outer;
                    return outer;
                }
                s->state = RoutineState::Finished;
                RoutineResumeStack::running = &RoutineResumeStack::ended;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        // Logged; the routine then ends as if it had returned.
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it inside the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept {
        handle_.promise().continuation = awaiting;
        RoutineResumeStack::running->current = handle_;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    // Only the scheduler takes a routine's frame, so nothing else can
    // resume it: a running routine's slot is always RoutineResumeStack::running.
    friend class RoutineScheduler;
    Handle release() { return std::exchange(handle_, {}); }
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// The handle and the waits are reached through this header too.
#include "engine/routines/ConditionAwaiter.h"
#include "engine/routines/NextFrameAwaiter.h"
#include "engine/routines/RoutineHandle.h"
#include "engine/routines/SecondsAwaiter.h"
#include "engine/routines/WaitAwaiter.h"

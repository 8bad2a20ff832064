#pragma once
// Timed routines: C++20 coroutines that advance between frames.
//
//   Routine GameHandler::LoadingScreenDelayed() {
//       co_await WaitForSecondsRealtime(4);
//       LoadingScreen->SetActive(false);
//   }
//
// A routine is started on a Behaviour, which owns it; it ends when the owner's
// object is deactivated or destroyed, or with StopAllCoroutines. A routine may
// co_await another Routine, which then runs inside it.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

struct RoutineEntry;

class Routine {
public:
    struct promise_type {
        RoutineEntry* entry = nullptr;             // the scheduler's record of the outermost routine
        std::coroutine_handle<> continuation;      // the routine awaiting this one, if nested
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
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
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it inside the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies a started routine; stale once it has ended.
struct RoutineHandle {
    uint64_t id = 0;
};

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until, FixedUpdate };

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Resumes on the next frame's routine pass.
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame}; }
// Game time: stretched by the time scale.
inline WaitAwaiter WaitForSeconds(double s) { return {WaitKind::GameSeconds, s}; }
// Real time: unaffected by the time scale.
inline WaitAwaiter WaitForSecondsRealtime(double s) { return {WaitKind::RealSeconds, s}; }
// Tested once per frame, from the next frame on.
inline WaitAwaiter WaitUntil(std::function<bool()> predicate) { return {WaitKind::Until, 0, std::move(predicate)}; }
inline WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    return {WaitKind::Until, 0, [p = std::move(predicate)] { return !p(); }};
}
// Resumes after the next physics step.
inline WaitAwaiter WaitForFixedUpdate() { return {WaitKind::FixedUpdate}; }

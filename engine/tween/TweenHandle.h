#pragma once
// A tween as game code keeps it across frames: a slot and a serial number
// that is never reused, so once the tween has ended (or the runtime that ran
// it is gone) every call is a no-op and IsActive() is false, even after the
// slot has been given to another tween.

#include <cstdint>

class Tween;

class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(const Tween& tween);  // NOLINT: Tween& converts where a handle is kept

    // The running tween, or null once it ended.
    Tween* get() const;
    bool IsActive() const { return get() != nullptr; }
    bool IsPlaying() const;
    void Kill(bool complete = false) const;
    void Complete() const;
    void Pause() const;
    void Play() const;
    float Elapsed() const;  // 0 once ended
    explicit operator bool() const { return IsActive(); }
    bool operator==(const TweenHandle&) const = default;

private:
    uint32_t slot_ = 0;
    uint64_t serial_ = 0;  // 0: none
};

#pragma once
// Frame and physics time. The runtime writes these; game code reads them and
// sets the time scale. Internally the clocks are doubles so long runs stay exact.

#include <cstdint>

class Time {
public:
    // Scaled frame time; equals fixedDeltaTime inside FixedUpdate.
    static float deltaTime() { return deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float time() { return static_cast<float>(time_); }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static float realtimeSinceStartup() { return static_cast<float>(realtime_); }
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static int32_t frameCount() { return static_cast<int32_t>(frameCount_); }

    static float timeScale() { return timeScale_; }
    // Never negative: a negative value (or NaN) is taken as 0.
    static void timeScale(float value) { timeScale_ = value >= 0.0f ? value : 0.0f; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    // Seconds per physics step; at least 0.0001 s, non-positive values are ignored.
    static void fixedDeltaTime(float value) {
        if (value > 0.0f) fixedDeltaTime_ = value < 0.0001f ? 0.0001f : value;
    }
    static float maximumDeltaTime() { return maximumDeltaTime_; }
    static void maximumDeltaTime(float value) { if (value > 0.0f) maximumDeltaTime_ = value; }
    static bool inFixedTimeStep() { return inFixed_; }

    static double timeAsDouble() { return time_; }
    static double realtimeAsDouble() { return realtime_; }

private:
    friend class Runtime;
    static void Reset();

    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline double realtime_ = 0;
    static inline double fixedTime_ = 0;
    static inline int64_t frameCount_ = 0;
    static inline float timeScale_ = 1;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline float maximumDeltaTime_ = 0.3333333f;
    static inline bool inFixed_ = false;
};

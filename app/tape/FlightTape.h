#pragma once
// One flight as a tape: what the flight started from (scene, level,
// aeroplane, seed, the saved preferences), what each fixed step read (the
// virtual axes and buttons; the buttons clicked and the sliders and scroll
// bars moved before it), and what came of
// it (a state checksum each simulated second, the aeroplane's pose after
// every kPoseEvery-th step, the steps at which it took off and finished).
//
// Values are kept quantised, as they were fed to the game: a tape read back
// from its file equals the tape that was written.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/prefs/PrefValue.h"

class FlightTape {
public:
    static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();  // a step that never came

    static constexpr float kAxisQuantum = 1.0f / 4096.0f;       // an axis value is a whole number of these
    static constexpr float kPositionQuantum = 1.0f / 128.0f;    // m
    static constexpr float kRotationQuantum = 1.0f / 16384.0f;  // of a unit quaternion's component
    static constexpr std::size_t kMaxChannels = 32;
    static constexpr uint32_t kPoseEvery = 5;  // steps between taped poses; a ghost interpolates

    struct Channel {
        std::string name;
        bool button = false;          // a virtual button (0 or 1), else a virtual axis
        uint32_t firstStep = 0;       // the step at which it was first seen
        std::vector<int32_t> values;  // from firstStep on, one per step; axes in kAxisQuantum
        bool operator==(const Channel&) const = default;
    };
    // Something a step did not read but the frames before it did: a click on
    // a button, a value a pointer gave a slider or scroll bar, or, while the
    // world stood all but still and frames went by without a step (a
    // tutorial waiting for the stick), a virtual axis or button as the frame
    // read it, or the accelerometer as it was when the frame began. It took effect in the frame that was the `frame`-th
    // to begin since the step before `step` (since the scene loaded, for step 0): before that frame began, when
    // `between`, else as it began.
    struct Event {
        enum class Kind : uint8_t { Click = 0, Value = 1, Axis = 2, Button = 3, Acceleration = 4 };
        uint32_t step = 0;
        uint32_t frame = 1;
        Kind kind = Kind::Click;
        bool between = false;
        std::string path;               // the widget's object path, or the axis or button name
        float value = 0;                // the value given; a button's 0 or 1
        Vector3 acceleration{0, 0, 0};  // g, for Kind::Acceleration
        bool operator==(const Event&) const = default;
    };
    struct Pref {
        std::string key;
        PrefValue value;
    };
    struct Pose {
        int32_t position[3] = {0, 0, 0};     // kPositionQuantum
        int32_t rotation[4] = {0, 0, 0, 0};  // x, y, z, w in kRotationQuantum, w >= 0
        bool operator==(const Pose&) const = default;
    };

    int32_t scene = 0;  // build index
    int32_t level = 0;
    int32_t plane = 0;
    uint32_t seed = 0;  // of the game's random numbers, set as the scene loaded
    float stepSeconds = 0.02f;
    uint32_t stepCount = 0;
    uint32_t releaseStep = kNone;  // the first step in which the aeroplane flew
    uint32_t finishStep = kNone;   // the step in which the level was completed
    std::vector<Pref> prefs;       // the whole store as the scene loaded, in key order
    std::vector<Channel> channels;
    std::vector<Event> events;        // in the order they happened
    std::vector<uint32_t> checksums;  // after each whole simulated second
    std::vector<Pose> poses;          // after steps 0, kPoseEvery, 2 kPoseEvery, ...

    // Steps in one simulated second, at least 1.
    uint32_t stepsPerSecond() const;
    // Seconds from take-off to finish; negative when the level was not finished.
    double finishSeconds() const;
    // Poses a tape of `steps` steps holds.
    static std::size_t PoseCount(uint32_t steps) { return (steps + kPoseEvery - 1) / kPoseEvery; }
    // The aeroplane after `step` (fractions between steps too), from the
    // poses either side; the last pose past the end. False without poses.
    bool PoseAt(double step, Vector3& position, Quaternion& rotation) const;
    // The channel's value at `step`, 0 before it was first seen.
    int32_t ValueAt(const Channel& channel, uint32_t step) const;

    static int32_t QuantiseAxis(float value);
    static float AxisValue(int32_t quantised) { return static_cast<float>(quantised) * kAxisQuantum; }
    static Pose QuantisePose(const Vector3& position, const Quaternion& rotation);
    static Vector3 PositionOf(const Pose& pose);
    static Quaternion RotationOf(const Pose& pose);

    bool operator==(const FlightTape&) const;
};

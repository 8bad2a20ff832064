/*
 * Converts flight data between floats and the whole numbers a tape holds, and answers questions
 * about a tape: its time, its pose at a moment, a channel's value at a step. Quantise does the
 * rounding for axes and poses alike, and PositionOf and RotationOf undo it for PoseAt, which
 * blends between taped poses. Equality compares the floats in preferences and the step length by
 * their bits, so it asks for an identical tape rather than a similar one.
 */
#include "app/tape/FlightTape.h"

#include <bit>
#include <cmath>

namespace {
// Rounds to the nearest whole number of `quantum`, kept inside ±2^24 so the
// value converts back to a float exactly; nan reads as 0.
int32_t Quantise(float value, float quantum) {
    constexpr float kLimit = 16777216.0f;
    // Only nan differs from itself. It has to be caught here, because fmin below would ignore it
    // and return the limit. As an example, an axis at 0.5 becomes 2048 units of 1/4096.
    if (!(value == value)) return 0;
    const float units = std::round(value / quantum);
    return static_cast<int32_t>(std::fmax(-kLimit, std::fmin(kLimit, units)));
}

bool SameValue(const PrefValue& a, const PrefValue& b) {
    if (a.value.index() != b.value.index()) return false;
    // Compared as bits, a nan equals the same nan, and 0.0 differs from -0.0; plain == would say
    // the opposite in both cases.
    if (const float* f = std::get_if<float>(&a.value))
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b.value));
    return a.value == b.value;
}
}  // namespace

uint32_t FlightTape::stepsPerSecond() const {
    // Rounding removes the error of the float: 0.02f gives 50. A zero step length gives infinity,
    // which the range test turns into 1.
    const double steps = std::round(1.0 / static_cast<double>(stepSeconds));
    return steps >= 1.0 && steps <= 100000.0 ? static_cast<uint32_t>(steps) : 1u;
}

double FlightTape::finishSeconds() const {
    if (finishStep == kNone) return -1.0;
    const uint32_t from = releaseStep == kNone ? 0 : releaseStep;
    // The steps are unsigned, so the subtraction below would wrap round without this.
    if (finishStep < from) return 0.0;
    // Both end steps count, hence the + 1: released at step 100 and finished at 149 is 50 steps,
    // or 1 second at 0.02.
    return static_cast<double>(finishStep - from + 1) * static_cast<double>(stepSeconds);
}

bool FlightTape::PoseAt(double step, Vector3& position, Quaternion& rotation) const {
    if (poses.empty()) return false;
    // Step 12 with a pose every 5 steps gives 2.4: four tenths of the way from pose 2 (step 10) to
    // pose 3 (step 15). Negative steps are held at the first pose.
    const double at = std::fmax(0.0, step / kPoseEvery);
    const std::size_t i = static_cast<std::size_t>(at);
    // Blending needs a following pose. At the last one, or with a single pose on the tape, the
    // last is returned as it is.
    if (i + 1 >= poses.size()) {
        position = PositionOf(poses.back());
        rotation = RotationOf(poses.back());
        return true;
    }
    const float t = static_cast<float>(at - static_cast<double>(i));
    position = Vec3::Lerp(PositionOf(poses[i]), PositionOf(poses[i + 1]), t);
    rotation = Quat::Slerp(RotationOf(poses[i]), RotationOf(poses[i + 1]), t);
    return true;
}

int32_t FlightTape::ValueAt(const Channel& channel, uint32_t step) const {
    // Tested before the unsigned subtraction, which would wrap. A step past the last value reads
    // as 0 too.
    if (step < channel.firstStep) return 0;
    const std::size_t at = step - channel.firstStep;
    return at < channel.values.size() ? channel.values[at] : 0;
}

int32_t FlightTape::QuantiseAxis(float value) { return Quantise(value, kAxisQuantum); }

FlightTape::Pose FlightTape::QuantisePose(const Vector3& position, const Quaternion& rotation) {
    Pose p;
    for (int i = 0; i < 3; ++i) p.position[i] = Quantise(position[i], kPositionQuantum);
    // q and -q turn alike: the one with w >= 0 is kept, so w never needs a sign flip between steps.
    Quaternion q = rotation;
    if (q.w < 0) q = -q;
    p.rotation[0] = Quantise(q.x, kRotationQuantum);
    p.rotation[1] = Quantise(q.y, kRotationQuantum);
    p.rotation[2] = Quantise(q.z, kRotationQuantum);
    p.rotation[3] = Quantise(q.w, kRotationQuantum);
    return p;
}

Vector3 FlightTape::PositionOf(const Pose& pose) {
    return {static_cast<float>(pose.position[0]) * kPositionQuantum,
            static_cast<float>(pose.position[1]) * kPositionQuantum,
            static_cast<float>(pose.position[2]) * kPositionQuantum};
}

Quaternion FlightTape::RotationOf(const Pose& pose) {
    // The constructor takes w first while the pose stores it last, hence index 3 before 0, 1 and
    // 2.
    Quaternion q(static_cast<float>(pose.rotation[3]) * kRotationQuantum,
                 static_cast<float>(pose.rotation[0]) * kRotationQuantum,
                 static_cast<float>(pose.rotation[1]) * kRotationQuantum,
                 static_cast<float>(pose.rotation[2]) * kRotationQuantum);
    // Rounding each component leaves the length slightly off 1, so it is restored here. An
    // all-zero pose has no direction and becomes the identity instead of a division by zero.
    const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    return length > 0 ? q / length : Quaternion(1, 0, 0, 0);
}

bool FlightTape::operator==(const FlightTape& o) const {
    // Pref has no operator== of its own, so its members are compared by hand; equal sizes let the
    // loop index both lists. The same preferences in another order count as different.
    if (prefs.size() != o.prefs.size()) return false;
    for (std::size_t i = 0; i < prefs.size(); ++i)
        if (prefs[i].key != o.prefs[i].key || !SameValue(prefs[i].value, o.prefs[i].value)) return false;
    return scene == o.scene && level == o.level && plane == o.plane && seed == o.seed &&
           std::bit_cast<uint32_t>(stepSeconds) == std::bit_cast<uint32_t>(o.stepSeconds) && stepCount == o.stepCount &&
           releaseStep == o.releaseStep && finishStep == o.finishStep && channels == o.channels && events == o.events &&
           checksums == o.checksums && poses == o.poses;
}

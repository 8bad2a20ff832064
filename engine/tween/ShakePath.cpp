/*
 * Builds the random zigzag of offsets a shake follows, ending on zero.
 */
#include "engine/tween/ShakePath.h"

#include "engine/core/Random.h"

void ShakePath::Build(std::vector<Vector3>& out, float duration, const Vector3& strength, int32_t vibrato,
                      float randomness, bool fadeOut, bool planar) {
    // The count is clamped while still a float, so a huge product never reaches the integer cast.
    // A vibrato of 10 over 0.5 seconds gives 5 points, the closing zero included.
    const float wanted = static_cast<float>(vibrato < 1 ? 1 : vibrato) * (duration > 0.0f ? duration : 0.0f);
    const int32_t count = wanted >= static_cast<float>(maxPoints) ? maxPoints
                          : wanted < 2.0f                        ? 2
                                                                  : static_cast<int32_t>(wanted);
    const float spread = Mathf::Clamp(randomness, 0.0f, 180.0f);
    out.clear();
    out.reserve(static_cast<std::size_t>(count));

    float angle = Random::Range(0.0f, 360.0f);
    for (int32_t i = 0; i < count - 1; ++i) {
        // Half a turn back, then a random error of up to spread either way.
        if (i > 0) angle = angle - 180.0f + Random::Range(-spread, spread);
        // With 5 points the four random ones scale by 1, 0.75, 0.5 and 0.25.
        const float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count - 1) : 1.0f;
        Vector3 direction{Mathf::Cos(angle * Mathf::Deg2Rad), Mathf::Sin(angle * Mathf::Deg2Rad), 0.0f};
        if (!planar) direction = Quat::AngleAxis(Random::Range(-spread, spread), Vec3::up) * direction;
        out.push_back(direction * strength * fade);
    }
    out.push_back(Vec3::zero);
}

/*
 * Builds a Bullet heightfield from a grid of samples. The setters store values without judging
 * them; valid() decides later, when a shape or a local box is wanted, whether counts, spacing and
 * heights fit together. BuildShape works on its own cleaned copy of the heights, which travels
 * with the finished shape.
 */
#include "engine/physics/TerrainCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>

#include "engine/physics/ColliderRegistration.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/ShapeKey.h"
#include "engine/physics/ShapeMath.h"

template <>
const bool ComponentTable<TerrainCollider>::registered = ColliderRegistration<TerrainCollider>("TerrainCollider")
                            .Property<int32_t>(
                                "widthCount", [](const TerrainCollider& c) { return c.widthCount(); },
                                [](TerrainCollider& c, int32_t v) { c.widthCount(v); })
                            .Property<int32_t>(
                                "depthCount", [](const TerrainCollider& c) { return c.depthCount(); },
                                [](TerrainCollider& c, int32_t v) { c.depthCount(v); })
                            .Property<float>(
                                "spacing", [](const TerrainCollider& c) { return c.spacing(); },
                                [](TerrainCollider& c, float v) { c.spacing(v); })
                            .Property<std::vector<float>>(
                                "heights", [](const TerrainCollider& c) { return c.heights(); },
                                [](TerrainCollider& c, std::vector<float> v) { c.heights(std::move(v)); })
                            .Commit();

// No check against the heights here: while fields are set one after another, the grid may not
// match for a time.
void TerrainCollider::widthCount(int32_t value) {
    widthCount_ = value;
    ShapeChanged();
}

void TerrainCollider::depthCount(int32_t value) {
    depthCount_ = value;
    ShapeChanged();
}

void TerrainCollider::spacing(float value) {
    spacing_ = value;
    ShapeChanged();
}

void TerrainCollider::heights(std::vector<float> value) {
    heights_ = std::move(value);
    ShapeChanged();
}

// Replaces the whole grid with a single ShapeChanged, so no half-updated grid is announced in
// between.
void TerrainCollider::SetHeights(int32_t newWidthCount, int32_t newDepthCount, float newSpacing,
                                 std::vector<float> newHeights) {
    widthCount_ = newWidthCount;
    depthCount_ = newDepthCount;
    spacing_ = newSpacing;
    heights_ = std::move(newHeights);
    ShapeChanged();
}

bool TerrainCollider::valid() const {
    // The counts are tested first, so a negative one never reaches the unsigned cast, and the
    // product is taken in size_t to avoid int32 overflow. A 3 x 2 grid needs exactly 6 heights.
    return widthCount_ >= 2 && depthCount_ >= 2 && spacing_ > 0 && std::isfinite(spacing_) &&
           heights_.size() == static_cast<std::size_t>(widthCount_) * static_cast<std::size_t>(depthCount_);
}

// The heights are not part of the key; only its version can tell two grids of equal size and
// spacing apart.
void TerrainCollider::DescribeShape(ShapeKey& key) const {
    key.kind = 5;
    key.a = static_cast<float>(widthCount_);
    key.b = static_cast<float>(depthCount_);
    key.c = spacing_;
    key.center = center();
}

std::unique_ptr<ColliderShape> TerrainCollider::BuildShape(const ShapeKey& key) const {
    if (key.convex) {
        WarnOnce("TerrainCollider under a moving rigid body is left out of the physics world");
        return nullptr;
    }
    // A terrain that has not been filled yet is no mistake, so it is skipped without a warning.
    if (heights_.empty() && widthCount_ == 0 && depthCount_ == 0) return nullptr;
    if (!valid()) {
        WarnOnce("TerrainCollider needs at least 2 x 2 samples, a positive spacing and widthCount * depthCount "
                 "heights; the terrain is left out of the physics world");
        return nullptr;
    }
    auto out = std::make_unique<ColliderShape>();
    // Bullet keeps a pointer to the samples instead of copying them, so they must live as long as
    // the shape and must not be resized once the field is built.
    out->heights = heights_;
    float lo = INFINITY, hi = -INFINITY;
    // By reference, so a bad sample is zeroed in the copy before it can spoil lo and hi; heights_
    // keeps its value.
    for (float& h : out->heights) {
        if (!std::isfinite(h)) {
            WarnOnce("TerrainCollider has heights that are not numbers; they are read as 0");
            h = 0;
        }
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    // The 1 makes y the up axis, and the false leaves the quads' diagonals unflipped.
    auto field = std::make_unique<btHeightfieldTerrainShape>(widthCount_, depthCount_, out->heights.data(), lo, hi, 1,
                                                             false);
    // The grid is built with samples 1 unit apart, so spacing enters as scale on x and z only.
    // Spacing 2 under scale (1, 3, 1) gives (2, 3, 2).
    const Vector3 s = glm::abs(key.scale);
    field->setLocalScaling(btVector3(spacing_ * s.x, s.y, spacing_ * s.z));
    out->shape = std::move(field);
    // Bullet puts the shape's origin halfway up its height range.
    out->offset = Vector3(0, 0.5f * (lo + hi) * s.y, 0);
    return out;
}

void TerrainCollider::LocalBox(const Vector3& scale, Vector3& localCenter, Vector3& halfExtents) const {
    // A grid that makes no shape gets an empty box at its centre.
    if (!valid()) {
        localCenter = center() * scale;
        halfExtents = Vector3(0);
        return;
    }
    const auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
    const Vector3 s = glm::abs(scale);
    localCenter = center() * scale + Vector3(0, 0.5f * (*lo + *hi) * s.y, 0);
    // n samples span n - 1 gaps: 5 samples 2 m apart reach 4 m to each side. Heights from 2 to 10
    // give a half height of 4 around y = 6.
    halfExtents = Vector3(0.5f * spacing_ * static_cast<float>(widthCount_ - 1) * s.x, 0.5f * (*hi - *lo) * s.y,
                          0.5f * spacing_ * static_cast<float>(depthCount_ - 1) * s.z);
}

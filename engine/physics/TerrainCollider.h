#pragma once
// A height grid for the ground, centred on its object like the terrain the
// renderer draws: `widthCount` samples along local x by `depthCount` along
// local z, `spacing` metres apart, heights[z * widthCount + x] in metres.
// Terrains are static: under a moving rigid body the collider is left out.

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

class TerrainCollider : public Collider {
public:
    TerrainCollider() = default;
    TerrainCollider(const TerrainCollider&) = default;

    int32_t widthCount() const { return widthCount_; }
    void widthCount(int32_t value);
    int32_t depthCount() const { return depthCount_; }
    void depthCount(int32_t value);
    float spacing() const { return spacing_; }  // metres between samples
    void spacing(float value);
    const std::vector<float>& heights() const { return heights_; }
    void heights(std::vector<float> value);

    void SetHeights(int32_t newWidthCount, int32_t newDepthCount, float newSpacing, std::vector<float> newHeights);

    void DescribeShape(ShapeKey& key) const override;
    std::unique_ptr<ColliderShape> BuildShape(const ShapeKey& key) const override;

protected:
    void LocalBox(const Vector3& scale, Vector3& localCenter, Vector3& halfExtents) const override;

private:
    bool valid() const;

    int32_t widthCount_ = 0;
    int32_t depthCount_ = 0;
    float spacing_ = 1.0f;
    std::vector<float> heights_;
};

#pragma once
// A height-banded, flat-shaded terrain centred on its object. The heights
// come from `heights` (values 0..1, resolution * resolution of them, row by
// row along z) when given, else from the seeded generator. heights() hands
// the same grid to the physics heightfield.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/TerrainHeights.h"
#include "engine/render/TerrainMesh.h"

class MeshLibrary;

class TerrainRenderer : public Behaviour {
public:
    TerrainRenderer() = default;
    TerrainRenderer(const TerrainRenderer& o);

    float size = 400;          // metres per side
    int32_t resolution = 65;   // samples per side, 2..1025
    float heightScale = 40;    // metres at height 1
    int32_t seed = 1;
    std::vector<float> heights;  // optional, 0..1
    Color sandColor = TerrainMesh::Bands{}.sandColor;
    Color grassColor = TerrainMesh::Bands{}.grassColor;
    Color rockColor = TerrainMesh::Bands{}.rockColor;
    Color snowColor = TerrainMesh::Bands{}.snowColor;
    float sandLevel = TerrainMesh::Bands{}.sandLevel;  // fractions of heightScale
    float rockLevel = TerrainMesh::Bands{}.rockLevel;
    float snowLevel = TerrainMesh::Bands{}.snowLevel;
    Material material;  // its colour tints the bands

    // The height grid in local metres; rebuilt when a parameter changed.
    // Changing values inside `heights` at run time needs Rebuild().
    const TerrainHeights& data();
    // Grows each time the grid is rebuilt, so colliders know to follow.
    uint32_t dataVersion() const { return dataVersion_; }
    // World height of the surface below a world point (object scale and
    // position applied; rotation is not expected on terrains).
    float SampleHeight(const Vector3& worldPosition);
    void Rebuild();

    // The terrain's own mesh in the render system's library.
    uint32_t MeshId(MeshLibrary& library);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Params {
        float size;
        int32_t resolution;
        float heightScale;
        int32_t seed;
        std::size_t customCount;
        Color sand, grass, rock, snow;
        float sandLevel, rockLevel, snowLevel;
        bool operator==(const Params&) const = default;
    };
    Params params() const;
    TerrainMesh::Bands bands() const;
    void Refresh();

    TerrainHeights data_;
    Params built_{};
    bool dirty_ = true;
    uint32_t dataVersion_ = 0;
    uint32_t meshId_ = 0;
    uint32_t meshVersion_ = 0;  // dataVersion_ the mesh was built from
};

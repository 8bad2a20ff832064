/*
 * Keeps a component's height grid and mesh in step with its public parameters. Nothing is built at
 * the moment a parameter changes: data(), SampleHeight and MeshId first go through Refresh, which
 * compares a snapshot of the parameters with the last one built and refills the grid if they
 * differ. Each refill raises dataVersion_, and MeshId rebuilds the mesh when its own version falls
 * behind. Enabling and disabling only add and remove the component in the render registry; the
 * mesh is kept until OnDestroy.
 */
#include "engine/render/TerrainRenderer.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TerrainGenerator.h"

template <>
const bool ComponentTable<TerrainRenderer>::registered =
    ComponentRegistration<TerrainRenderer>("TerrainRenderer")
        .Property<bool>("enabled", [](const TerrainRenderer& c) { return c.enabled(); },
                        [](TerrainRenderer& c, bool v) { c.enabled(v); })
        .Field("size", &TerrainRenderer::size)
        .Field("resolution", &TerrainRenderer::resolution)
        .Field("heightScale", &TerrainRenderer::heightScale)
        .Field("seed", &TerrainRenderer::seed)
        .Field("heights", &TerrainRenderer::heights)
        .Field("sandColor", &TerrainRenderer::sandColor)
        .Field("grassColor", &TerrainRenderer::grassColor)
        .Field("rockColor", &TerrainRenderer::rockColor)
        .Field("snowColor", &TerrainRenderer::snowColor)
        .Field("sandLevel", &TerrainRenderer::sandLevel)
        .Field("rockLevel", &TerrainRenderer::rockLevel)
        .Field("snowLevel", &TerrainRenderer::snowLevel)
        .Field("material", &TerrainRenderer::material)
        .Op("Rebuild", &TerrainRenderer::Rebuild)
        .Commit();

// Copies the parameters only. The grid, versions and mesh id stay at their defaults, so the copy
// builds its own mesh instead of sharing an id that either object's OnDestroy would release.
TerrainRenderer::TerrainRenderer(const TerrainRenderer& o)
    : Behaviour(o),
      size(o.size),
      resolution(o.resolution),
      heightScale(o.heightScale),
      seed(o.seed),
      heights(o.heights),
      sandColor(o.sandColor),
      grassColor(o.grassColor),
      rockColor(o.rockColor),
      snowColor(o.snowColor),
      sandLevel(o.sandLevel),
      rockLevel(o.rockLevel),
      snowLevel(o.snowLevel),
      material(o.material) {}

// Only the number of custom heights goes into the snapshot, so editing a value in place goes
// unnoticed until Rebuild(). The colours and levels are included because the mesh bakes them in.
TerrainRenderer::Params TerrainRenderer::params() const {
    return {size,      resolution, heightScale, seed,      heights.size(), sandColor,
            grassColor, rockColor, snowColor,   sandLevel, rockLevel,      snowLevel};
}

TerrainMesh::Bands TerrainRenderer::bands() const {
    TerrainMesh::Bands b;
    b.sandColor = sandColor;
    b.grassColor = grassColor;
    b.rockColor = rockColor;
    b.snowColor = snowColor;
    b.sandLevel = sandLevel;
    b.rockLevel = rockLevel;
    b.snowLevel = snowLevel;
    return b;
}

void TerrainRenderer::Rebuild() { dirty_ = true; }

void TerrainRenderer::Refresh() {
    const Params p = params();
    if (!dirty_ && p == built_) return;
    // Recorded before the size check, so a wrong number of heights is not logged again while the
    // parameters stay the same.
    dirty_ = false;
    built_ = p;
    const int32_t res = std::clamp(resolution, 2, 1025);
    const float side = std::max(size, 0.001f);
    const std::size_t expected = static_cast<std::size_t>(res) * static_cast<std::size_t>(res);
    if (!heights.empty() && heights.size() != expected) {
        Debug::LogError("TerrainRenderer on '" + (gameObject ? gameObject->Path() : std::string("?")) + "': " +
                        std::to_string(heights.size()) + " heights given for resolution " + std::to_string(res) +
                        " (needs " + std::to_string(expected) + "); using generated heights");
    }
    // The expected count is at least 4, so an empty list ends up in the generator as well.
    if (heights.size() == expected) {
        data_.resolution = res;
        data_.size = side;
        data_.heights.resize(expected);
        for (std::size_t i = 0; i < expected; ++i) data_.heights[i] = Mathf::Clamp01(heights[i]) * heightScale;
        data_.ComputeRange();
    } else {
        data_ = TerrainGenerator::Generate(seed, res, side, heightScale);
    }
    ++dataVersion_;
}

const TerrainHeights& TerrainRenderer::data() {
    Refresh();
    return data_;
}

float TerrainRenderer::SampleHeight(const Vector3& worldPosition) {
    // The grid is sampled in local space, and the point is sent back through the transform so that
    // scale and position apply to the height.
    const Vector3 local = transform->InverseTransformPoint(worldPosition);
    const float h = data().SampleHeight(local.x, local.z);
    return transform->TransformPoint({local.x, h, local.z}).y;
}

uint32_t TerrainRenderer::MeshId(MeshLibrary& library) {
    Refresh();
    if (meshId_ != 0 && meshVersion_ == dataVersion_) return meshId_;
    MeshData mesh = TerrainMesh::Build(data_, heightScale, bands());
    if (meshId_ == 0) {
        meshId_ = library.Add(std::move(mesh));
    } else {
        library.Replace(meshId_, std::move(mesh));
    }
    meshVersion_ = dataVersion_;
    return meshId_;
}

void TerrainRenderer::OnEnable() { RenderRegistry::Add(RenderSystem::Get().registry().terrains, this); }

void TerrainRenderer::OnDisable() { RenderRegistry::Remove(RenderSystem::Get().registry().terrains, this); }

void TerrainRenderer::OnDestroy() {
    // Clearing the id even when there is no runtime to release into means a second call releases
    // nothing.
    if (meshId_ != 0 && Runtime::TryCurrent()) RenderSystem::Get().meshes().Release(meshId_);
    meshId_ = 0;
}

/*
 * Registers the renderer's scene fields and links it to the render registry while it is enabled.
 * The public parameters may be changed freely, because MeshId compares them with the last shape it
 * looked up.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderSystem.h"

template <>
const bool ComponentTable<MeshRenderer>::registered =
    ComponentRegistration<MeshRenderer>("MeshRenderer")
        .Property<bool>("enabled", [](const MeshRenderer& c) { return c.enabled(); },
                        [](MeshRenderer& c, bool v) { c.enabled(v); })
        .Field("mesh", &MeshRenderer::mesh)
        .Field("size", &MeshRenderer::size)
        .Field("radius", &MeshRenderer::radius)
        .Field("tubeRadius", &MeshRenderer::tubeRadius)
        .Field("height", &MeshRenderer::height)
        .Field("segments", &MeshRenderer::segments)
        .Field("rings", &MeshRenderer::rings)
        .Field("material", &MeshRenderer::material)
        .Commit();

// A copy is not yet in any list and has no mesh of its own.
MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Behaviour(o),
      mesh(o.mesh),
      size(o.size),
      radius(o.radius),
      tubeRadius(o.tubeRadius),
      height(o.height),
      segments(o.segments),
      rings(o.rings),
      material(o.material) {}

// The values must follow the order in which MeshShape declares its members.
MeshShape MeshRenderer::shape() const { return {mesh, size, radius, tubeRadius, height, segments, rings}; }

uint32_t MeshRenderer::MeshId(MeshLibrary& library) {
    const MeshShape s = shape();
    // The cached id belongs to the library that gave it, so later calls must pass the same one. A
    // NaN parameter never compares equal and is looked up on every call, yet the library's key
    // still finds the same mesh.
    if (meshId_ == 0 || !(s == builtShape_)) {
        meshId_ = library.Shape(s);
        builtShape_ = s;
    }
    return meshId_;
}

void MeshRenderer::OnEnable() { RenderSystem::Get().registry().AddMeshRenderer(this); }

void MeshRenderer::OnDisable() { RenderSystem::Get().registry().RemoveMeshRenderer(this); }

#pragma once
// Draws a procedural mesh at its object's transform. A scene names the mesh
// and its parameters directly:
//   {"type": "MeshRenderer", "mesh": "torus", "radius": 4, "tubeRadius": 0.5,
//    "material": {"color": "#ffcc33"}}

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/MeshShape.h"

class MeshLibrary;

class MeshRenderer : public Behaviour {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& o);

    MeshKind mesh = MeshKind::Box;
    Vector3 size{1, 1, 1};
    float radius = 0.5f;
    float tubeRadius = 0.1f;
    float height = 2.0f;
    int32_t segments = 16;
    int32_t rings = 8;
    Material material;

    MeshShape shape() const;
    // The shared mesh of the current parameters (rebuilt when they change).
    uint32_t MeshId(MeshLibrary& library);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry;
    int registryIndex_ = -1;
    uint32_t meshId_ = 0;
    MeshShape builtShape_;
};

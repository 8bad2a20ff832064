#pragma once
// Rendering's share of the frame: after every LateUpdate it hands the scene
// to the renderer in use (NullRenderer until the app installs a GLRenderer).
// Components reach it through RenderSystem::Get(), which adds it to the
// runtime on first use.

#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

class Camera;
class Light;

class RenderSystem : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    static RenderSystem& Get();

    void SetRenderer(std::unique_ptr<Renderer> renderer);
    Renderer& renderer() { return *renderer_; }
    RenderRegistry& registry() { return registry_; }
    MeshLibrary& meshes() { return meshes_; }

    // Used when no RenderEnvironment is enabled.
    RenderSettings defaultSettings;
    // Those of the last enabled RenderEnvironment, else defaultSettings.
    const RenderSettings& settings() const;
    // The enabled camera with the highest depth (the later enabled on a tie), or null.
    Camera* activeCamera() const;
    // The first enabled light, or null.
    Light* activeLight() const;

    void Render() override;
    int order() const override { return 1 << 20; }  // after every other system

private:
    std::unique_ptr<Renderer> renderer_;
    RenderRegistry registry_;
    MeshLibrary meshes_;
};

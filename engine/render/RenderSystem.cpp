/*
 * Holds the renderer in use and picks the frame's settings, camera and light from the registry
 * lists on every call, so enabling or disabling a component shows at once.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderEnvironment.h"

RenderSystem::RenderSystem() : renderer_(std::make_unique<NullRenderer>()) {}

RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::Get() { return Runtime::Current().GetOrAddSystem<RenderSystem>(); }

// Null brings back a NullRenderer, so renderer_ can be dereferenced unchecked.
void RenderSystem::SetRenderer(std::unique_ptr<Renderer> renderer) {
    renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

const RenderSettings& RenderSystem::settings() const {
    if (!registry_.environments.empty()) return registry_.environments.back()->settings;
    return defaultSettings;
}

Camera* RenderSystem::activeCamera() const {
    Camera* best = nullptr;
    // The >= lets later entries win ties: depths 0, 1, 1 select the third camera.
    for (Camera* c : registry_.cameras)
        if (!best || c->depth >= best->depth) best = c;
    return best;
}

Light* RenderSystem::activeLight() const { return registry_.lights.empty() ? nullptr : registry_.lights.front(); }

void RenderSystem::Render() { renderer_->Render(*this); }

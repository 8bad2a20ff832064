/*
 * Exposes the light's enabled flag, colour and intensity by name to the type registry, and keeps a
 * raw pointer to the light in the render registry's list from OnEnable until OnDisable.
 */
#include "engine/render/Light.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderSystem.h"

template <>
const bool ComponentTable<Light>::registered =
    ComponentRegistration<Light>("Light")
        .Property<bool>("enabled", [](const Light& c) { return c.enabled(); }, [](Light& c, bool v) { c.enabled(v); })
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Commit();

Vector3 Light::direction() const { return Vec3::Normalized(transform->forward()); }

void Light::OnEnable() { RenderRegistry::Add(RenderSystem::Get().registry().lights, this); }

void Light::OnDisable() { RenderRegistry::Remove(RenderSystem::Get().registry().lights, this); }

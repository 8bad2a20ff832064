/*
 * Registers the component with the type registry and ties its enabled state to the RenderSystem's
 * environment list. Enabling appends it at the back, where RenderSystem::settings() looks, so
 * disabling the current one hands over to the one before it.
 */
#include "engine/render/RenderEnvironment.h"

#include "engine/render/RenderSystem.h"

template <>
const bool ComponentTable<RenderEnvironment>::registered = ComponentRegistration<RenderEnvironment>("RenderEnvironment")
                            .Property<bool>("enabled", [](const RenderEnvironment& c) { return c.enabled(); },
                                            [](RenderEnvironment& c, bool v) { c.enabled(v); })
                            .Field("settings", &RenderEnvironment::settings)
                            .Commit();

void RenderEnvironment::OnEnable() { RenderRegistry::Add(RenderSystem::Get().registry().environments, this); }

void RenderEnvironment::OnDisable() { RenderRegistry::Remove(RenderSystem::Get().registry().environments, this); }

/*
 * Turns the controller's roll, pitch and yaw inputs into a target rotation for each listed surface
 * and eases the surface's transform towards it on every update. Start has to run first, since it
 * finds the controller and records the rest rotations that deflections are added to. The inputs
 * are those left after auto-levelling, so surfaces also move when the pilot's stick is centred.
 */
#include "game/flight/AeroplaneControlSurfaceAnimator.h"

#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/flight/AeroplaneController.h"
#include "game/play/GameHandler.h"

void AeroplaneControlSurfaceAnimator::Start() {
    m_Plane = GetComponent<AeroplaneController>();
    for (ControlSurface& surface : m_ControlSurfaces)
        if (Transform* t = surface.transform.get()) surface.originalLocalRotation = t->localRotation();
}

void AeroplaneControlSurfaceAnimator::Update() {
    const AeroplaneController* plane = m_Plane.get();
    if (!plane) return;
    // Without a GameHandler all three flags are false: ruddervators then ease to their rest
    // rotation while the other surfaces work as usual.
    const GameHandler* gh = GameHandler::gh.get();
    const bool rudderX = gh && gh->AxisRudderX;
    const bool rudderY = gh && gh->AxisRudderY;
    const bool rudderZ = gh && gh->AxisRudderZ;
    // The share of the remaining turn covered in this update: 5 per second at 0.02 s gives 0.1.
    const float follow = m_Smoothing * Time::deltaTime();

    for (ControlSurface& surface : m_ControlSurfaces) {
        Transform* t = surface.transform.get();
        if (!t) continue;
        Quaternion deflection;
        switch (surface.type) {
            case ControlSurface::Type::Aileron:
                deflection = Quat::Euler(surface.amount * plane->RollInput(), 0, 0);
                break;
            case ControlSurface::Type::Elevator:
                deflection = Quat::Euler(-surface.amount * plane->PitchInput(), 0, 0);
                break;
            case ControlSurface::Type::Rudder:
                deflection = Quat::Euler(0, surface.amount * plane->YawInput(), 0);
                break;
            case ControlSurface::Type::RuddervatorNegative:
            case ControlSurface::Type::RuddervatorPositive: {
                // Yaw drives both kinds the same way and pitch drives them apart: yaw 0.5 and
                // pitch 0.25 give 0.25 of amount on the negative one and 0.75 on the positive one.
                const float r = surface.type == ControlSurface::Type::RuddervatorNegative
                                    ? surface.amount * (plane->YawInput() - plane->PitchInput())
                                    : surface.amount * (plane->YawInput() + plane->PitchInput());
                deflection = Quat::Euler(rudderX ? r : 0.0f, rudderY ? r : 0.0f, rudderZ ? r : 0.0f);
                break;
            }
            default:
                // Continues the surface loop, not the switch, so a surface of unknown type is not
                // rotated at all.
                continue;
        }
        // With the rest rotation on the left, the deflection turns about the surface's own axes at
        // rest.
        t->localRotation(Quat::Slerp(t->localRotation(), surface.originalLocalRotation * deflection, follow));
    }
}

namespace {
const bool surfaceRegistered = StructRegistration<ControlSurface>("ControlSurface")
                                   .Field("transform", &ControlSurface::transform)
                                   .Field("amount", &ControlSurface::amount)
                                   .Field("type", &ControlSurface::type)
                                   .Field("originalLocalRotation", &ControlSurface::originalLocalRotation)
                                   .Commit();
}

template <>
const bool ComponentTable<AeroplaneControlSurfaceAnimator>::registered =
    ComponentRegistration<AeroplaneControlSurfaceAnimator>("AeroplaneControlSurfaceAnimator")
        .Field("m_Smoothing", &AeroplaneControlSurfaceAnimator::m_Smoothing)
        .Field("m_ControlSurfaces", &AeroplaneControlSurfaceAnimator::m_ControlSurfaces)
        .Field("m_Plane", &AeroplaneControlSurfaceAnimator::m_Plane)
        .Commit();

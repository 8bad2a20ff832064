#pragma once
// Position, rotation and scale of a transform, gathered in one walk up the
// hierarchy. The composition is the one Transform uses, so a pose equals the
// transform's own world values.

#include "engine/core/Math.h"

class Transform;

struct Pose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};

    bool operator==(const Pose&) const = default;

    Vector3 TransformPoint(const Vector3& local) const { return position + rotation * (scale * local); }

    static Pose World(const Transform& t);
    // The pose of `t` in the frame of its ancestor `frame`: the frame's
    // position and rotation are left out, its world scale is kept, so the
    // result is what a rigid body at the frame's origin carries.
    static Pose InFrameOf(const Transform& t, const Transform& frame);
};

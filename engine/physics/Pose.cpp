/*
 * Builds poses by folding a transform's local values into those of each parent in turn, from the
 * child upwards. Nothing is cached, so a result holds only until a transform in the chain changes.
 */
#include "engine/physics/Pose.h"

#include "engine/core/Transform.h"

namespace {
Pose Local(const Transform& t) { return {t.localPosition(), t.localRotation(), t.localScale()}; }

// `child` expressed in the space that `parent` itself lives in.
Pose Compose(const Pose& parent, const Pose& child) {
    return {parent.position + parent.rotation * (parent.scale * child.position), parent.rotation * child.rotation,
            parent.scale * child.scale};
}

// `stop` itself is not folded in; null goes up to the root.
Pose UpTo(const Transform& t, const Transform* stop) {
    Pose acc = Local(t);
    for (const Transform* p = t.parent(); p && p != stop; p = p->parent()) acc = Compose(Local(*p), acc);
    return acc;
}
}  // namespace

Pose Pose::World(const Transform& t) {
    if (!t.parent()) return Local(t);
    return UpTo(t, nullptr);
}

Pose Pose::InFrameOf(const Transform& t, const Transform& frame) {
    const Vector3 frameScale = frame.lossyScale();
    Pose p;
    if (&t != &frame) p = UpTo(t, &frame);
    // When `t` is the frame, `p` is still the identity and only the scale comes out. Frame scale 2
    // turns a local x of 3 into 6.
    p.position *= frameScale;
    p.scale *= frameScale;
    return p;
}

/*
 * Reduces the state of a running attempt to one 32-bit number, so that two runs can be compared
 * step by step. Of feeds the aeroplane's motion and then the two counters into a running hash. The
 * order and number of the words are part of the result: adding, dropping or swapping one changes
 * the checksum of every flight and no longer agrees with those already on tape.
 */
#include "app/tape/FlightChecksum.h"

#include <bit>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/play/GameHandler.h"

namespace {
// 64-bit FNV-1a, folded to 32 bits at the end.
class Hash {
public:
    // Bytes are taken lowest first by shifting, so the result does not depend on the machine's
    // byte order.
    void Add(uint32_t word) {
        for (int i = 0; i < 4; ++i) {
            value_ ^= (word >> (8 * i)) & 0xffu;
            value_ *= 0x100000001b3ull;
        }
    }
    // Hashes the bits, not the value: 0.0 and -0.0 give different sums.
    void Add(float v) { Add(std::bit_cast<uint32_t>(v)); }
    void Add(const Vector3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    uint32_t Folded() const { return static_cast<uint32_t>(value_ ^ (value_ >> 32)); }

private:
    uint64_t value_ = 0xcbf29ce484222325ull;
};
}  // namespace

uint32_t FlightChecksum::Of(const GameHandler* gh) {
    Hash h;
    if (!gh) return h.Folded();
    if (const GameObject* plane = gh->CurrentPlane()) {
        const Transform& t = *plane->transform;
        h.Add(t.position());
        const Quaternion q = t.rotation();
        h.Add(q.x);
        h.Add(q.y);
        h.Add(q.z);
        h.Add(q.w);
        if (const auto* body = plane->GetComponent<Rigidbody>()) {
            h.Add(body->velocity());
            h.Add(body->angularVelocity());
            h.Add(body->isKinematic() ? 1u : 0u);
        }
    }
    h.Add(static_cast<uint32_t>(gh->RingCounter));
    h.Add(static_cast<uint32_t>(gh->starsCollectedCount));
    return h.Folded();
}

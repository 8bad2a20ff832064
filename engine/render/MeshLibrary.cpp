/*
 * Stores meshes in a growing array whose index is the id. Ids are not reused: a released entry
 * stays behind empty, so Get returns null for it and for kNone. Each mesh sits in its own
 * allocation, so a pointer from Get survives later additions and is overwritten in place by
 * Replace.
 */
#include "engine/render/MeshLibrary.h"

#include <bit>
#include <cmath>
#include <limits>

#include "engine/render/MeshFactory.h"

MeshLibrary::ShapeKey MeshLibrary::KeyOf(const MeshShape& s) {
    auto bits = [](float v) {
        if (std::isnan(v)) v = std::numeric_limits<float>::quiet_NaN();
        return std::bit_cast<uint32_t>(v + 0.0f);  // -0 + 0 is +0
    };
    return {{static_cast<uint32_t>(s.kind), bits(s.size.x), bits(s.size.y), bits(s.size.z), bits(s.radius),
             bits(s.tubeRadius), bits(s.height), static_cast<uint32_t>(s.segments), static_cast<uint32_t>(s.rings)}};
}

std::size_t MeshLibrary::ShapeKeyHash::operator()(const ShapeKey& k) const {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the words
    // The key's words are mixed in whole, not byte by byte.
    for (uint32_t w : k.words) h = (h ^ w) * 1099511628211ull;
    return static_cast<std::size_t>(h);
}

uint32_t MeshLibrary::Shape(const MeshShape& shape) {
    const ShapeKey key = KeyOf(shape);
    if (auto it = byShape_.find(key); it != byShape_.end()) return it->second;
    // Shapes with equal parameters get the same id, so the mesh behind it is shared between its
    // users.
    const uint32_t id = Add(MeshFactory::Build(shape));
    byShape_.emplace(key, id);
    return id;
}

uint32_t MeshLibrary::Add(MeshData mesh) {
    entries_.push_back({std::make_unique<MeshData>(std::move(mesh)), 1});
    return static_cast<uint32_t>(entries_.size() - 1);
}

void MeshLibrary::Replace(uint32_t id, MeshData mesh) {
    if (id == kNone || id >= entries_.size() || !entries_[id].data) return;
    *entries_[id].data = std::move(mesh);
    // Versions start at 1, and 0 is what version() gives for an id out of range.
    ++entries_[id].version;
}

void MeshLibrary::Release(uint32_t id) {
    if (id == kNone || id >= entries_.size() || !entries_[id].data) return;
    entries_[id].data.reset();
    // The check above lets an id through only while it has data, so a second release does not
    // report it twice.
    released_.push_back(id);
}

const MeshData* MeshLibrary::Get(uint32_t id) const { return id < entries_.size() ? entries_[id].data.get() : nullptr; }

uint32_t MeshLibrary::version(uint32_t id) const { return id < entries_.size() ? entries_[id].version : 0; }

std::vector<uint32_t> MeshLibrary::TakeReleased() {
    std::vector<uint32_t> out;
    out.swap(released_);
    return out;
}

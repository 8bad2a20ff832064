#include "engine/render/MeshLibrary.h"

#include "engine/render/MeshFactory.h"

uint32_t MeshLibrary::Shape(const MeshShape& shape) {
    const std::string key = shape.Key();
    if (auto it = byShape_.find(key); it != byShape_.end()) return it->second;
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
    ++entries_[id].version;
}

void MeshLibrary::Release(uint32_t id) {
    if (id == kNone || id >= entries_.size() || !entries_[id].data) return;
    entries_[id].data.reset();
    released_.push_back(id);
}

const MeshData* MeshLibrary::Get(uint32_t id) const { return id < entries_.size() ? entries_[id].data.get() : nullptr; }

uint32_t MeshLibrary::version(uint32_t id) const { return id < entries_.size() ? entries_[id].version : 0; }

std::vector<uint32_t> MeshLibrary::TakeReleased() {
    std::vector<uint32_t> out;
    out.swap(released_);
    return out;
}

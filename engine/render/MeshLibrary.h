#pragma once
// The meshes the scene draws, by id: one shared copy per procedural shape,
// and owned meshes (terrains) that change or go away. The GPU side keeps
// its uploads in step through version() and TakeReleased().

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/MeshData.h"
#include "engine/render/MeshShape.h"

class MeshLibrary {
public:
    static constexpr uint32_t kNone = 0;

    // The shared mesh of a shape, built on first use.
    uint32_t Shape(const MeshShape& shape);
    uint32_t Add(MeshData mesh);
    void Replace(uint32_t id, MeshData mesh);
    void Release(uint32_t id);

    const MeshData* Get(uint32_t id) const;
    uint32_t version(uint32_t id) const;  // grows each time the mesh is replaced
    // Ids released since the last call.
    std::vector<uint32_t> TakeReleased();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::unique_ptr<MeshData> data;
        uint32_t version = 1;
    };
    std::vector<Entry> entries_{1};  // id 0 is never used
    std::unordered_map<std::string, uint32_t> byShape_;
    std::vector<uint32_t> released_;
};

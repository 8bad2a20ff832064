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
    // A shape by the bits of its values, -0 read as 0 and every NaN as one:
    // looking a shape up allocates nothing, and a shape always finds itself.
    struct ShapeKey {
        uint32_t words[9];
        bool operator==(const ShapeKey&) const = default;
    };
    struct ShapeKeyHash {
        std::size_t operator()(const ShapeKey& k) const;
    };
    static ShapeKey KeyOf(const MeshShape& shape);

    std::vector<Entry> entries_{1};  // id 0 is never used
    std::unordered_map<ShapeKey, uint32_t, ShapeKeyHash> byShape_;
    std::vector<uint32_t> released_;
};

/*
 * Keeps each mesh renderer's list position in its registryIndex_, -1 when unlisted, so removal
 * needs no search.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/render/MeshRenderer.h"

void RenderRegistry::AddMeshRenderer(MeshRenderer* r) {
    if (r->registryIndex_ >= 0) return;
    r->registryIndex_ = static_cast<int>(meshRenderers.size());
    meshRenderers.push_back(r);
}

// The last entry fills the gap, so order changes: removing A from [A, B, C] leaves [C, B].
void RenderRegistry::RemoveMeshRenderer(MeshRenderer* r) {
    const int i = r->registryIndex_;
    if (i < 0 || i >= static_cast<int>(meshRenderers.size()) || meshRenderers[static_cast<std::size_t>(i)] != r) return;
    MeshRenderer* last = meshRenderers.back();
    meshRenderers[static_cast<std::size_t>(i)] = last;
    last->registryIndex_ = i;
    meshRenderers.pop_back();
    // Comes last because, when r is the last entry, the move above has just rewritten its index.
    r->registryIndex_ = -1;
}

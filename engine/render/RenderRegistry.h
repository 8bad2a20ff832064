#pragma once
// The drawable parts of the loaded scenes: each component adds itself when
// it becomes enabled on an active object and leaves when it stops, so the
// lists never hold a destroyed component. Order is the order of enabling.

#include <vector>

class Camera;
class MeshRenderer;
class TerrainRenderer;
class Light;
class RenderEnvironment;

class RenderRegistry {
public:
    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> meshRenderers;
    std::vector<TerrainRenderer*> terrains;
    std::vector<Light*> lights;
    std::vector<RenderEnvironment*> environments;

    // Constant time: many mesh renderers come and go with their scenes.
    void AddMeshRenderer(MeshRenderer* r);
    void RemoveMeshRenderer(MeshRenderer* r);

    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        for (T* t : list)
            if (t == item) return;
        list.push_back(item);
    }
    // Keeps the order of the others.
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        for (std::size_t i = list.size(); i-- > 0;)
            if (list[i] == item) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
};

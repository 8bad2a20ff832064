#pragma once
// A loaded scene: its root objects in order, and ownership of all its objects.

#include <memory>
#include <string>
#include <vector>

class GameObject;

class Scene {
public:
    int buildIndex = -1;  // -1 for the scene of objects that survive loads
    std::string name;
    std::string path;  // the file it came from, if any

    const std::vector<GameObject*>& rootObjects() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }

private:
    friend class GameObject;
    friend class Transform;
    friend class Runtime;
    std::vector<GameObject*> roots_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    bool loading_ = false;  // being built: its objects are activated once it is complete
};

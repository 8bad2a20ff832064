/*
 * Builds objects, moves them through the hierarchy and looks them up. Two structures are kept in
 * step: a scene's objects_ owns the objects, while its roots_ and the transforms' children_ hold
 * plain pointers that give the order of walks. Create and Reparent update both before calling
 * RefreshActivation, so whatever that triggers finds parent, scene and lists in their final state.
 * Searches go through roots_ and children_; destruction is handed to the runtime.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

GameObject::GameObject(std::string n) : name(std::move(n)) {}
// Last added first, the Transform last: a component's destructor may still
// read its transform.
GameObject::~GameObject() {
    while (!components_.empty()) components_.pop_back();
}

// Needs a current runtime even when a parent is given. The scene is taken from the parent before a
// doomed one is dropped, so the fallback root lands in that parent's scene, not the active one.
GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    Runtime& rt = Runtime::Current();
    Scene* scene = parent ? parent->gameObject->scene_ : &rt.activeScene();
    if (parent && parent->gameObject->destroyed_) {
        // Its parent is being freed; a child made now would dangle.
        Debug::LogWarning("'" + name + "' is created at the root: its parent '" + parent->gameObject->Path() +
                          "' is being destroyed");
        parent = nullptr;
    }
    std::unique_ptr<GameObject> owned(new GameObject(name));
    GameObject* go = owned.get();
    go->scene_ = scene;
    scene->objects_.push_back(std::move(owned));
    auto t = std::make_unique<Transform>();
    t->gameObject = go;
    t->transform = t.get();
    go->transform = t.get();
    // Must be the first entry: the destructor pops from the back and relies on this to free the
    // Transform last.
    go->components_.push_back(std::move(t));
    if (parent) {
        go->transform->parent_ = parent;
        parent->children_.push_back(go->transform);
    } else {
        scene->roots_.push_back(go);
    }
    rt.RefreshActivation(go);
    return go;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject = this;
    c->transform = transform;
    components_.push_back(std::move(component));
    // Comes after the back pointers are set and the component is stored, since hooks may run in
    // here; with no runtime it is merely stored.
    if (Runtime* rt = Runtime::TryCurrent()) rt->ComponentAdded(c);
    return c;
}

void GameObject::SetActive(bool value) {
    if (value == activeSelf_) return;
    activeSelf_ = value;
    if (Runtime* rt = Runtime::TryCurrent()) rt->RefreshActivation(this);
}

void GameObject::Reparent(Transform* newParent) {
    Transform* t = transform;
    if (t->parent_) {
        auto& sib = t->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
    } else if (scene_) {
        auto& roots = scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    t->parent_ = newParent;
    t->Touch();
    Scene* target = newParent ? newParent->gameObject->scene_ : scene_;
    if (newParent)
        newParent->children_.push_back(t);
    else if (target)
        target->roots_.push_back(this);
    if (target != scene_ && target && scene_) {
        // Ownership follows the hierarchy: move this subtree into the new scene.
        std::vector<GameObject*> subtree;
        std::vector<GameObject*> stack{this};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            subtree.push_back(g);
            for (Transform* c : g->transform->children_) stack.push_back(c->gameObject);
        }
        // Objects are owned one by one, so each of the subtree moves separately. Moving the
        // unique_ptr leaves a null entry for erase to remove; the object's address does not
        // change, so pointers to it stay valid.
        for (GameObject* g : subtree) {
            auto& from = g->scene_->objects_;
            auto it = std::find_if(from.begin(), from.end(), [g](const auto& p) { return p.get() == g; });
            if (it != from.end()) {
                target->objects_.push_back(std::move(*it));
                from.erase(it);
            }
            g->scene_ = target;
        }
    }
    if (Runtime* rt = Runtime::TryCurrent()) rt->RefreshActivation(this);
}

int GameObject::RootIndex() const {
    if (!scene_) return 0;
    auto& roots = scene_->roots_;
    // Yields roots.size() when this object is not a root.
    return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

namespace {
template <class F>
bool WalkScenes(F&& visit) {
    Runtime& rt = Runtime::Current();
    std::vector<Scene*> scenes;
    for (const auto& s : rt.loadedScenes()) scenes.push_back(s.get());
    scenes.push_back(&rt.persistentScene());
    for (Scene* s : scenes) {
        // Pushed in reverse because the stack pops the last entry first: roots A, B go in as B, A,
        // so A and its whole subtree are visited before B.
        std::vector<GameObject*> stack(s->rootObjects().rbegin(), s->rootObjects().rend());
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            if (visit(g)) return true;
            const auto& ch = g->transform->children();
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject);
        }
    }
    return false;
}
}  // namespace

GameObject* GameObject::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    WalkScenes([&](GameObject* g) {
        if (g->activeInHierarchy_ && g->tag == tag) found = g;
        return found != nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    WalkScenes([&](GameObject* g) {
        if (g->activeInHierarchy_ && g->tag == tag) out.push_back(g);
        return false;
    });
    return out;
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    GameObject* found = nullptr;
    const bool isPath = nameOrPath.find('/') != std::string::npos;
    WalkScenes([&](GameObject* g) {
        // A name without a slash matches at any depth; a path must match in full from the root and
        // is built anew for each object visited.
        if (isPath ? g->Path() == nameOrPath : g->name == nameOrPath) found = g;
        return found != nullptr;
    });
    return found;
}

std::string GameObject::Path() const {
    std::string path;
    WritePath(path);
    return path;
}

void GameObject::WritePath(std::string& out) const {
    std::size_t length = name.size();
    for (Transform* t = transform->parent(); t; t = t->parent()) length += t->gameObject->name.size() + 1;
    out.resize(length);
    // Filled from the end: this object's name last, the root's first.
    std::size_t end = length;
    // For Canvas/Panel/OK the length is 2 + 6 + 7 = 15: OK starts at 13, a slash goes to 12, Panel
    // to 7, a slash to 6 and Canvas to 0, where no slash follows.
    for (Transform* t = transform; t; t = t->parent()) {
        const std::string& part = t->gameObject->name;
        end -= part.size();
        part.copy(out.data() + end, part.size());
        if (end > 0) out[--end] = '/';
    }
}

void Destroy(Object* object) {
    if (object) Runtime::Current().QueueDestroy(object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object) Runtime::Current().MarkPersistent(object);
}

#pragma once
// Builds objects from scene and prefab files: one reader per file load.
//
// Objects are created while the runtime holds activation back (a scene load)
// or below an inactive root (a prefab instantiated at run time), so no hook
// runs before the whole file is read. References are collected while fields
// are read and resolved at the end, each in the file it is written in: from the
// scene's roots in a scene file, from the instance root in a prefab file.
// Prefab overrides are merged before the field is read, so every field of a
// component is read exactly once.
//
// A load is bounded: past kMaxDepth, kMaxPrefabChain or kMaxObjects it fails
// like any other content error. The reader recurses once per level of nesting
// and once per prefab inside a prefab, so the limits also bound its stack.

#include <cstddef>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/reflect/TypeRegistry.h"

class GameObject;
class Scene;
class SceneLibrary;
class Transform;

class SceneReader : public FieldReader {
public:
    // The shipped content nests objects 6 deep, prefabs 2 deep, and its
    // largest scene has about 1,200 objects.
    static constexpr int kMaxDepth = 128;              // levels of objects, counted through prefab instances
    static constexpr int kMaxPrefabChain = 16;         // prefab files inside one another
    static constexpr std::size_t kMaxObjects = 100000; // objects one load builds

    explicit SceneReader(SceneLibrary& library);

    // Fills `into`, which must be the active scene, with activation suspended.
    bool ReadScene(const std::string& path, Scene& into);
    // An instance of the prefab file below `parent`, left inactive for the
    // caller to activate with rootActive(); null on failure (what was built is
    // queued for destruction).
    GameObject* ReadPrefab(const std::string& path, Transform* parent);
    bool rootActive() const { return rootActive_; }

    // The one message of a failed read: "<file>: object '<path>', component
    // '<type>', field '<name>': <what is wrong>".
    const std::string& error() const { return error_; }

    void Fail(const std::string& message) override;
    void DeferRef(const Json& value, Binder bind) override;

private:
    struct Scope {
        std::string path;                // content-relative file
        std::string label;               // how messages name the file
        bool prefab = false;
        GameObject* root = nullptr;      // a prefab's instance root
        std::vector<std::string> chain;  // prefab files enclosing this one, itself last
        std::unordered_map<std::string, GameObject*> ids;
    };
    struct Override {
        std::string path;  // object below the prefab root, "" for the root itself
        std::string type;
        std::string field;
        const Json* value = nullptr;
        Scope* scope = nullptr;  // the file it is written in; its references resolve there
        std::size_t origin = 0;  // slot in used_, shared by its rebased copies
    };
    using Overrides = std::vector<const Override*>;  // ascending priority
    // A prefab instance around the root being built; its settings apply on
    // top of the prefab root's, innermost first.
    struct Placement {
        const Json* json = nullptr;
        Scope* scope = nullptr;
        const Overrides* overrides = nullptr;  // those of the file around the instance
        std::string rel;                       // the instance's path in that file
    };
    // What a message points at. The object's path is spelled out only for a
    // message: spelling it for every object made a load quadratic in the depth.
    struct Where {
        Scope* scope = nullptr;
        GameObject* object = nullptr;  // once built
        bool entry = false;            // before that: the entry `index` below `parent` (a root when null)
        Transform* parent = nullptr;
        std::size_t index = 0;
        std::string name;  // the entry's name, empty when it has none
        std::string component;
        std::string field;
    };
    struct PendingRef {
        Json value;
        Binder bind;
        Where where;
    };

    static Where On(Scope& scope, GameObject* object, std::string component = {}, std::string field = {});
    static Where OnEntry(Scope& scope, Transform* parent, std::size_t index, std::string name = {});
    static std::string ObjectLabel(const Where& where);
    Scope& NewScope(const std::string& path, bool prefab, std::vector<std::string> chain);
    GameObject* BuildEntry(const Json& j, Transform* parent, Scope& scope, const Overrides& overrides,
                           const std::string& parentRel, bool scopeRoot, std::size_t index,
                           const std::vector<Placement>& placements);
    GameObject* BuildInstance(const Json& j, Transform* parent, Scope& scope, const Overrides& overrides,
                              const std::string& parentRel, bool scopeRoot, std::size_t index,
                              const std::vector<Placement>& placements);
    GameObject* BuildObject(const Json& j, Transform* parent, Scope& scope, const Overrides& overrides,
                            const std::string& parentRel, bool scopeRoot, std::size_t index,
                            const std::vector<Placement>& placements);
    bool ReadName(const Json& j, std::string& name);
    void ReadHeader(const Json& j, GameObject* go, Scope& scope);
    void ReadTransform(const Json& j, Transform* t);
    void BuildComponent(const Json& c, GameObject* go, Scope& scope, const Overrides& overrides,
                        const std::string& rel, std::vector<std::string>& seenTypes);
    void SetField(Component* c, const ComponentType& type, const std::string& field, const Json& value,
                  Scope& scope);
    void ApplyOverride(const Override& o, Component* c, const ComponentType& type, GameObject* go);
    bool ParseOverrides(const Json& list, const Where& instance, Overrides& out);
    void CheckOverridesUsed(const Overrides& own, Scope& scope, GameObject* instance, const std::string& prefab);
    std::string InstanceName(const Json& j, int depth);
    bool CheckKeys(const Json& j, std::initializer_list<const char*> allowed);
    bool ResolveReferences();
    GameObject* Resolve(const Json& value, const Scope& scope, std::string& error);
    Transform* FindBelow(Transform* from, const std::string& path);

    SceneLibrary& library_;
    std::string topPath_;
    Scene* scene_ = nullptr;  // null when instantiating a prefab at run time
    bool runtime_ = false;
    GameObject* top_ = nullptr;  // first object created at run time, kept inactive
    bool rootActive_ = true;
    std::deque<Scope> scopes_;
    std::deque<Override> overrides_;
    std::vector<char> used_;
    std::vector<PendingRef> pending_;
    int depth_ = 0;  // ancestors of the entry being read, in this load
    std::size_t objectCount_ = 0;
    // Built as references are resolved, so each lookup costs its path's length.
    std::unordered_map<const Transform*, std::unordered_map<std::string, Transform*>> childrenByName_;
    std::unordered_map<std::string, std::vector<GameObject*>> rootsByName_;
    Where where_;
    bool failed_ = false;
    std::string error_;
};

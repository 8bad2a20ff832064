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
    struct Where {
        Scope* scope = nullptr;
        std::string object;
        std::string component;
        std::string field;
    };
    struct PendingRef {
        Json value;
        Binder bind;
        Where where;
    };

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
    bool ParseOverrides(const Json& list, Scope& scope, const std::string& instanceLabel, Overrides& out);
    void CheckOverridesUsed(const Overrides& own, Scope& scope, GameObject* instance, const std::string& prefab);
    std::string InstanceName(const Json& j, int depth);
    bool CheckKeys(const Json& j, std::initializer_list<const char*> allowed);
    bool ResolveReferences();
    GameObject* Resolve(const Json& value, const Scope& scope, std::string& error) const;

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
    Where where_;
    bool failed_ = false;
    std::string error_;
};

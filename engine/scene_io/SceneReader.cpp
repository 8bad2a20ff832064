/*
 * Builds GameObjects from scene and prefab JSON, for a whole scene or for one prefab below a
 * parent. BuildEntry sends an entry to BuildObject or BuildInstance; an instance hands its own
 * keys and its overrides down to the build of the prefab's root. A Scope holds what belongs to one
 * use of a file: its ids, root and prefab chain. References are queued while objects are built and
 * resolved once the tree is complete. The first failure sets failed_, which later steps test, and
 * where_ must be kept current because Fail and DeferRef take the location from it.
 */
#include "engine/scene_io/SceneReader.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene_io/JsonFile.h"
#include "engine/scene_io/SceneLibrary.h"

namespace {
// The message in ReadHeader spells the range out as 0 to 31, so the two have to change together.
constexpr int kLayerCount = 32;

// An empty parent adds no slash: Join("", "Arena") is "Arena", and Join("Arena", "Ring") is
// "Arena/Ring".
std::string Join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// "" and "." name a prefab's root; "./A/B" and "A/B/" name A/B.
std::string NormalizeObjectPath(std::string path) {
    if (path == ".") return "";
    // rfind from position 0 tests the start of the string alone, so "./A/B/" becomes "A/B" while
    // "A./B" stays as it is.
    if (path.rfind("./", 0) == 0) path.erase(0, 2);
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

// How messages name an object that is not built yet: by its name when it
// has one, else by its place among its siblings.
std::string ChildLabel(Transform* parent, std::size_t index, const std::string& name = {}) {
    std::string label = name.empty() ? "[" + std::to_string(index) + "]" : name;
    return parent ? parent->gameObject->Path() + "/" + label : label;
}

std::string FieldNames(const ComponentType& type) {
    std::string names;
    for (const FieldInfo* f : type.AllFields()) names += (names.empty() ? "" : ", ") + f->name;
    return names.empty() ? "none" : names;
}

std::string KeyList(std::initializer_list<const char*> keys) {
    std::string list;
    for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
    return list;
}
}  // namespace

SceneReader::SceneReader(SceneLibrary& library) : library_(library) {}

// A location on an object that already exists. Until there is one, OnEntry describes the place by
// parent, index and name.
SceneReader::Where SceneReader::On(Scope& scope, GameObject* object, std::string component, std::string field) {
    Where w;
    w.scope = &scope;
    w.object = object;
    w.component = std::move(component);
    w.field = std::move(field);
    return w;
}

SceneReader::Where SceneReader::OnEntry(Scope& scope, Transform* parent, std::size_t index, std::string name) {
    Where w;
    w.scope = &scope;
    w.entry = true;
    w.parent = parent;
    w.index = index;
    w.name = std::move(name);
    return w;
}

// The path is worked out when the message is made, not when the location is stored. A location
// with neither an object nor an entry gives an empty label, and the message then names just the
// file.
std::string SceneReader::ObjectLabel(const Where& where) {
    if (where.object) return where.object->Path();
    return where.entry ? ChildLabel(where.parent, where.index, where.name) : std::string();
}

// Locations, overrides and placements keep pointers to the returned scope until references are
// resolved, so scopes_ must not move its elements when it grows.
SceneReader::Scope& SceneReader::NewScope(const std::string& path, bool prefab, std::vector<std::string> chain) {
    Scope& s = scopes_.emplace_back();
    s.path = path;
    s.prefab = prefab;
    s.chain = std::move(chain);
    s.label = library_.Label(path);
    // A nested file's messages also name the file the load began with, since the same prefab can
    // be reached from many places.
    if (path != topPath_) s.label += " (in " + library_.Label(topPath_) + ")";
    return s;
}

// ------------------------------------------------------------------ entry points

bool SceneReader::ReadScene(const std::string& path, Scene& into) {
    topPath_ = path;
    scene_ = &into;
    Scope& top = NewScope(path, false, {});
    where_.scope = &top;
    Runtime* rt = Runtime::TryCurrent();
    // Checked before anything is read, so a refused call leaves the scene's name, path and objects
    // alone.
    if (!rt || !rt->activationSuspended() || &rt->activeScene() != &into) {
        Fail("a scene file loads only through the runtime's scene loading (Runtime::LoadSceneNow)");
        return false;
    }
    Json doc;
    // JsonFile::Read is given the label and fills error_ itself, so failed_ is set directly here;
    // going through Fail would replace that text.
    if (!JsonFile::Read(library_.FullPath(path), top.label, doc, error_)) {
        failed_ = true;
        return false;
    }
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        Fail("expected {\"objects\": [ ... ]}");
        return false;
    }
    if (!CheckKeys(doc, {"objects"})) return false;
    into.name = std::filesystem::path(path).stem().string();
    into.path = path;
    const Json& roots = doc["objects"];
    // Roots already in the scene are not this file's. If 2 exist before and the load fails after
    // adding 3, the cleanup below takes the 3 from index 2 on.
    const std::size_t rootsBefore = into.rootObjects().size();
    for (std::size_t i = 0; i < roots.size() && !failed_; ++i)
        BuildEntry(roots[i], nullptr, top, {}, "", false, i, {});
    // References are resolved while doc is still alive and after the last root is built, so an
    // object may refer to one that stands later in the file.
    if (!failed_ && ResolveReferences()) return true;
    // Whoever activates the scene next must find nothing of this file.
    std::vector<GameObject*> partial(into.rootObjects().begin() + static_cast<std::ptrdiff_t>(rootsBefore),
                                     into.rootObjects().end());
    // Walks the copied list, so the loop does not depend on rootObjects() staying unchanged while
    // objects are switched off and destroyed.
    for (GameObject* go : partial) {
        go->SetActive(false);
        Destroy(go);
    }
    return false;
}

GameObject* SceneReader::ReadPrefab(const std::string& path, Transform* parent) {
    topPath_ = path;
    runtime_ = true;
    // The chain begins with this path, and BuildInstance compares it with normalized paths, so it
    // has to be in normalized form for a prefab that contains itself to be recognised at the first
    // repeat.
    Scope& scope = NewScope(path, true, {path});
    where_.scope = &scope;
    std::string error;
    const Json* doc = library_.Prefab(path, error);
    if (!doc) {
        error_ = error;
        failed_ = true;
        return nullptr;
    }
    // There is no placement and no override from outside here: the file's own root entry decides
    // name, tag and the rest.
    BuildEntry(*doc, parent, scope, {}, "", true, 0, {});
    if (!failed_) ResolveReferences();
    if (failed_) {
        // top_ is null when the failure came before the first object was created. Destroying it
        // takes everything built below it as well.
        if (top_) Destroy(top_);
        return nullptr;
    }
    // The object is handed back still inactive; an "active" value from the files is waiting in
    // rootActive_.
    return top_;
}

// ------------------------------------------------------------------ errors and references

void SceneReader::Fail(const std::string& message) {
    // Keeps the first error. Callers unwinding from it may call Fail again, and a later message
    // would hide the cause.
    if (failed_) return;
    failed_ = true;
    std::string where;
    if (const std::string object = ObjectLabel(where_); !object.empty()) where += "object '" + object + "'";
    if (!where_.component.empty()) where += (where.empty() ? "" : ", ") + std::string("component '") + where_.component + "'";
    if (!where_.field.empty()) where += (where.empty() ? "" : ", ") + std::string("field '") + where_.field + "'";
    error_ = (where_.scope ? where_.scope->label : library_.Label(topPath_)) + ": " + (where.empty() ? "" : where + ": ") +
             message;
}

void SceneReader::DeferRef(const Json& value, Binder bind) {
    if (failed_) return;
    // The location is copied because where_ will have moved on by the time the reference is
    // resolved. Its scope also decides which file's ids and root the text is looked up in.
    pending_.push_back({value, std::move(bind), where_});
}

bool SceneReader::ResolveReferences() {
    for (PendingRef& p : pending_) {
        std::string error;
        GameObject* target = Resolve(p.value, *p.where.scope, error);
        if (!target || !p.bind(target, error)) {
            // Brings back the place where the reference was written, so that the message names
            // that field and not the last one read.
            where_ = p.where;
            Fail(error);
            return false;
        }
    }
    return true;
}

GameObject* SceneReader::Resolve(const Json& value, const Scope& scope, std::string& error) {
    if (!value.is_string() && !value.is_number_integer()) {
        error = "expected a reference: a path, \"#id\" or null";
        return nullptr;
    }
    // An integer is shorthand for an id: 7 becomes "#7" and is looked up as "7", the same as the
    // string "#7".
    std::string text = value.is_number_integer() ? "#" + std::to_string(value.get<int64_t>()) : value.get<std::string>();
    if (text.empty()) {
        error = "empty reference";
        return nullptr;
    }
    if (text[0] == '#') {
        // Ids are looked up in the scope that wrote the reference. Two instances of one prefab
        // have separate scopes, so "#door" inside each finds its own object.
        auto it = scope.ids.find(text.substr(1));
        if (it != scope.ids.end()) return it->second;
        error = "no object with id '" + text.substr(1) + "' in " + library_.Label(scope.path);
        return nullptr;
    }
    // In a prefab, paths start below the root and leave its name out, so they still work when an
    // instance renames the root.
    if (scope.prefab) {
        if (!scope.root) {
            error = "'" + text + "' names an object of a prefab that was not built";
            return nullptr;
        }
        std::string path = NormalizeObjectPath(text);
        if (path.empty()) return scope.root;
        if (Transform* t = FindBelow(scope.root->transform, path)) return t->gameObject;
        error = "no object '" + text + "' below the prefab root";
        return nullptr;
    }
    if (text == "." || text.rfind("./", 0) == 0) {
        error = "'" + text + "' is relative to a prefab root; a scene file names objects from its roots";
        return nullptr;
    }
    // The index is filled at the first path lookup, when the roots are complete. scene_ is set by
    // ReadScene alone; a prefab load does not get here because its scopes are all prefab scopes
    // and return above.
    if (rootsByName_.empty())
        for (GameObject* root : scene_->rootObjects()) rootsByName_[root->name].push_back(root);
    const std::size_t slash = text.find('/');
    if (auto it = rootsByName_.find(text.substr(0, slash)); it != rootsByName_.end()) {
        // Roots may share a name. A bare name takes the first one, while "A/B" tries each root
        // called "A" in turn until one has a "B" below it.
        if (slash == std::string::npos) return it->second.front();
        const std::string below = text.substr(slash + 1);
        for (GameObject* root : it->second)
            if (Transform* t = FindBelow(root->transform, below)) return t->gameObject;
    }
    error = "no object '" + text + "'";
    return nullptr;
}

// As Transform::Find: the first child of each name, part by part.
Transform* SceneReader::FindBelow(Transform* from, const std::string& path) {
    Transform* t = from;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        // The names of a parent's children are indexed once and then reused. Children added or
        // renamed afterwards would be missed, so this is for use after building. try_emplace keeps
        // the first of several children with the same name.
        auto [index, made] = childrenByName_.try_emplace(t);
        if (made)
            for (Transform* child : t->children()) index->second.try_emplace(child->gameObject->name, child);
        // For "A/B" the first pass looks up "A" and moves start to 2; the second finds no further
        // slash, looks up "B" and returns it.
        auto it = index->second.find(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (it == index->second.end()) return nullptr;
        t = it->second;
        if (slash == std::string::npos) return t;
        start = slash + 1;
    }
}

// ------------------------------------------------------------------ objects

bool SceneReader::CheckKeys(const Json& j, std::initializer_list<const char*> allowed) {
    // A misspelt key stops the load here instead of being ignored. On success where_ is left
    // untouched.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; });
        if (known) continue;
        where_.field = it.key();
        Fail("unknown key (allowed: " + KeyList(allowed) + ")");
        return false;
    }
    return true;
}

GameObject* SceneReader::BuildEntry(const Json& j, Transform* parent, Scope& scope, const Overrides& overrides,
                                    const std::string& parentRel, bool scopeRoot, std::size_t index,
                                    const std::vector<Placement>& placements) {
    // The index is enough to name the entry while it is not known to be an object; the name is
    // added once that check has passed.
    where_ = OnEntry(scope, parent, index);
    if (!j.is_object()) {
        Fail("expected an object {\"name\": ...}");
        return nullptr;
    }
    where_.name = InstanceName(j, 0);
    // depth_ counts levels of children. A prefab instance adds none by itself, because its root
    // takes the place of the entry; nesting of files is limited in BuildInstance.
    if (depth_ >= kMaxDepth) {
        Fail("objects nest deeper than the limit of " + std::to_string(kMaxDepth) + " levels");
        return nullptr;
    }
    if (j.contains("prefab")) return BuildInstance(j, parent, scope, overrides, parentRel, scopeRoot, index, placements);
    return BuildObject(j, parent, scope, overrides, parentRel, scopeRoot, index, placements);
}

bool SceneReader::ReadName(const Json& j, std::string& name) {
    // Without a "name" key the caller's value stays, which is how an instance without a name keeps
    // the one from its prefab.
    if (!j.contains("name")) return true;
    where_.field = "name";
    const Json& n = j["name"];
    if (!n.is_string() || n.get<std::string>().empty()) {
        Fail("expected a non-empty string");
        return false;
    }
    if (n.get<std::string>().find('/') != std::string::npos) {
        Fail("a name cannot contain '/', which separates the parts of a path");
        return false;
    }
    name = n.get<std::string>();
    where_.field.clear();
    return true;
}

GameObject* SceneReader::BuildObject(const Json& j, Transform* parent, Scope& scope, const Overrides& overrides,
                                     const std::string& parentRel, bool scopeRoot, std::size_t index,
                                     const std::vector<Placement>& placements) {
    if (!CheckKeys(j, {"name", "tag", "layer", "active", "id", "transform", "components", "children"})) return nullptr;
    std::string name;
    if (!ReadName(j, name)) return nullptr;
    if (name.empty()) {
        where_.field = "name";
        Fail("missing");
        return nullptr;
    }
    // Placements run from the innermost instance to the outermost, so the outermost name wins: a
    // prefab root "Ring", placed as "Gold" by another prefab and as "Prize" by the scene, is
    // created as "Prize". The scope is switched so that an error names the file that wrote the bad
    // name.
    for (const Placement& p : placements) {
        where_.scope = p.scope;
        if (!ReadName(*p.json, name)) return nullptr;
    }
    if (objectCount_ == kMaxObjects) {
        // The loop above may have left where_ on another file's scope, so the location is set
        // afresh.
        where_ = OnEntry(scope, parent, index, name);
        Fail("more objects than the limit of " + std::to_string(kMaxObjects) + " in one load");
        return nullptr;
    }
    ++objectCount_;

    GameObject* go = GameObject::Create(name, parent);
    // The first object of a prefab load is its top. It is switched off before components are
    // added, and ReadHeader keeps "active" away from it until the load is done.
    if (runtime_ && !top_) {
        top_ = go;
        go->SetActive(false);
    }
    // An instance that is itself the root of a prefab file shares this object with that file, so
    // the scopes around it get the same root. A scope that already has one is being placed further
    // down and keeps its own.
    if (scope.prefab && !scope.root) scope.root = go;
    for (const Placement& p : placements)
        if (p.scope->prefab && !p.scope->root) p.scope->root = go;
    // Paths below the instance are only needed to match overrides.
    const std::string rel = scopeRoot || overrides.empty() ? std::string() : Join(parentRel, name);

    // The prefab's own values come first and the placements' after them, so outer files win key by
    // key: an instance that gives just a "layer" keeps the prefab's tag. Each header is read in
    // its own scope, which puts an instance's id among the ids of the file that wrote it.
    ReadHeader(j, go, scope);
    for (const Placement& p : placements)
        if (!failed_) ReadHeader(*p.json, go, *p.scope);
    if (failed_) return nullptr;

    // The Transform is not in the component list, so its overrides are applied here. Coming after
    // the headers, they win over any "transform" key, and among several for one field the last in
    // the list wins.
    if (const ComponentType* transformType = TypeRegistry::Find(typeid(Transform))) {
        for (const Override* o : overrides) {
            if (o->path != rel || o->type != transformType->name) continue;
            used_[o->origin] = true;
            ApplyOverride(*o, go->transform, *transformType, go);
            if (failed_) return nullptr;
        }
    }

    if (j.contains("components")) {
        where_ = On(scope, go, "", "components");
        const Json& list = j["components"];
        if (!list.is_array()) {
            Fail("expected an array of components");
            return nullptr;
        }
        std::vector<std::string> seen;
        for (const Json& c : list) {
            BuildComponent(c, go, scope, overrides, rel, seen);
            if (failed_) return nullptr;
        }
    }

    std::size_t childIndex = 0;
    // Children added by an instance are built with the scope, overrides and path of the file that
    // wrote them, so their references and ids belong to that file and not to the prefab.
    // childIndex runs on across the files.
    auto buildChildren = [&](const Json& owner, Scope& s, const Overrides& ovs, const std::string& ownerRel) {
        if (!owner.contains("children")) return;
        const Json& list = owner["children"];
        if (!list.is_array()) {
            where_ = On(s, go, "", "children");
            Fail("expected an array of objects");
            return;
        }
        for (const Json& child : list) {
            BuildEntry(child, go->transform, s, ovs, ownerRel, false, childIndex++, {});
            if (failed_) return;
        }
    };
    // The lambda's early returns still reach the matching decrement, so depth_ stays balanced
    // after a failure.
    ++depth_;
    buildChildren(j, scope, overrides, rel);
    for (const Placement& p : placements)
        if (!failed_) buildChildren(*p.json, *p.scope, *p.overrides, p.rel);
    --depth_;
    return failed_ ? nullptr : go;
}

void SceneReader::ReadHeader(const Json& j, GameObject* go, Scope& scope) {
    where_ = On(scope, go);
    if (j.contains("tag")) {
        where_.field = "tag";
        if (!j["tag"].is_string() || j["tag"].get<std::string>().empty()) return Fail("expected a non-empty string");
        go->tag = j["tag"].get<std::string>();
    }
    if (j.contains("layer")) {
        where_.field = "layer";
        int32_t layer = 0;
        // The codec reports a bad value through this reader, which is why failed_ is tested before
        // layer is used.
        FieldCodec<int32_t>::Read(j["layer"], layer, *this);
        if (failed_) return;
        if (layer < 0 || layer >= kLayerCount) return Fail("a layer is 0 to 31");
        go->layer = layer;
    }
    if (j.contains("active")) {
        where_.field = "active";
        if (!j["active"].is_boolean()) return Fail("expected true or false");
        bool active = j["active"].get<bool>();
        // Switching the top object on here would activate it half built, so the value is kept
        // aside. In a scene load top_ is null and the state is set at once.
        if (go == top_) rootActive_ = active;
        else go->SetActive(active);
    }
    if (j.contains("id")) {
        where_.field = "id";
        const Json& id = j["id"];
        if (!id.is_string() || id.get<std::string>().empty()) return Fail("expected a non-empty string");
        if (!scope.ids.emplace(id.get<std::string>(), go).second)
            return Fail("id '" + id.get<std::string>() + "' is used twice in this file");
    }
    if (j.contains("transform")) {
        where_.field = "transform";
        ReadTransform(j["transform"], go->transform);
    }
}

void SceneReader::ReadTransform(const Json& j, Transform* t) {
    if (!j.is_object()) return Fail("expected {\"position\": [x, y, z], \"rotation\": [x, y, z], \"scale\": [x, y, z]}");
    for (auto it = j.begin(); it != j.end(); ++it) {
        // The location names the single part, such as "transform.scale". A part that is not
        // written keeps the value the object has, so a placement can move a prefab without
        // resetting its rotation.
        where_.field = "transform." + it.key();
        Vector3 v{0, 0, 0};
        if (it.key() != "position" && it.key() != "rotation" && it.key() != "scale")
            return Fail("unknown key (allowed: position, rotation, scale)");
        FieldCodec<Vector3>::Read(it.value(), v, *this);
        if (failed_) return;
        if (it.key() == "position") t->localPosition(v);
        else if (it.key() == "rotation") t->localEulerAngles(v);
        else t->localScale(v);
    }
}

// ------------------------------------------------------------------ components

void SceneReader::BuildComponent(const Json& c, GameObject* go, Scope& scope, const Overrides& overrides,
                                 const std::string& rel, std::vector<std::string>& seenTypes) {
    where_ = On(scope, go, "", "type");
    if (!c.is_object()) return Fail("expected a component {\"type\": \"Name\", ...}");
    if (!c.contains("type") || !c["type"].is_string()) return Fail("a component needs a \"type\" string");
    const std::string name = c["type"].get<std::string>();
    where_.component = name;
    const ComponentType* type = TypeRegistry::Find(name);
    // Every object already has a Transform through go->transform, so it is turned away before add
    // would run.
    if (type && type->type == typeid(Transform))
        return Fail("the Transform is written as the object's \"transform\", not as a component");
    if (!type) return Fail("unknown component type '" + name + "'");
    Component* component = type->add(*go);

    // Overrides address the first component of a type on an object.
    Overrides mine;
    // A second component of the same type on this object gets an empty list and keeps the values
    // from its file.
    if (std::find(seenTypes.begin(), seenTypes.end(), name) == seenTypes.end()) {
        seenTypes.push_back(name);
        for (const Override* o : overrides)
            if (o->path == rel && o->type == name) {
                mine.push_back(o);
                used_[o->origin] = true;
            }
    }
    // Searched from the back, because overrides from outer files are appended after inner ones:
    // the last match is the strongest.
    auto strongest = [&mine](const std::string& field) -> const Override* {
        for (auto it = mine.rbegin(); it != mine.rend(); ++it)
            if ((*it)->field == field) return *it;
        return nullptr;
    };

    // An overridden field is set once, with the override's value; the file's own value is not read
    // at all, so no reference from it is queued.
    for (auto it = c.begin(); it != c.end() && !failed_; ++it) {
        if (it.key() == "type") continue;
        if (const Override* o = strongest(it.key())) {
            ApplyOverride(*o, component, *type, go);
        } else {
            where_ = On(scope, go, name, it.key());
            SetField(component, *type, it.key(), it.value(), scope);
        }
    }
    // What remains are overrides of fields the component does not write. Going from strongest to
    // weakest and noting the names applies each field once: with speed 3 from the prefab instance
    // and speed 5 from the scene, 5 is set and 3 is skipped.
    std::vector<std::string> applied;
    for (auto it = mine.rbegin(); it != mine.rend() && !failed_; ++it) {
        const Override& o = **it;
        if (c.contains(o.field) || std::find(applied.begin(), applied.end(), o.field) != applied.end()) continue;
        applied.push_back(o.field);
        ApplyOverride(o, component, *type, go);
    }
}

void SceneReader::SetField(Component* c, const ComponentType& type, const std::string& field, const Json& value,
                           Scope& scope) {
    where_.scope = &scope;
    // The caller must have set where_ to this field, since the reader reports errors and queues
    // references from it. Registered fields are tried first, so a type with its own "enabled"
    // field gets that instead of the Behaviour switch.
    if (const FieldInfo* f = type.FindField(field)) {
        f->read(c, value, *this);
        return;
    }
    if (field == "enabled") {
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!b) return Fail("this component has no enabled switch");
        if (!value.is_boolean()) return Fail("expected true or false");
        b->enabled(value.get<bool>());
        return;
    }
    Fail("unknown field of " + type.name + " (fields: " + FieldNames(type) + ")");
}

void SceneReader::ApplyOverride(const Override& o, Component* c, const ComponentType& type, GameObject* go) {
    // Uses the scope that wrote the override, not the one of the object it changes: a path or id
    // in the value is looked up in the file containing the override.
    where_ = On(*o.scope, go, type.name, o.field);
    SetField(c, type, o.field, *o.value, *o.scope);
}

// ------------------------------------------------------------------ prefab instances

GameObject* SceneReader::BuildInstance(const Json& j, Transform* parent, Scope& scope, const Overrides& overrides,
                                       const std::string& parentRel, bool scopeRoot, std::size_t index,
                                       const std::vector<Placement>& placements) {
    if (!CheckKeys(j, {"prefab", "name", "tag", "layer", "active", "id", "transform", "overrides", "children"}))
        return nullptr;
    where_.field = "prefab";
    std::string path;
    if (!j["prefab"].is_string() || !SceneLibrary::NormalizePath(j["prefab"].get<std::string>(), path)) {
        Fail("expected a file path inside the content folder, such as \"prefabs/Ring.json\"");
        return nullptr;
    }
    // The chain lists the prefab files being built around this entry. If A contains B and B
    // contains A, the chain is A, B when A comes up again, and the load stops before it recurses
    // without end.
    if (std::find(scope.chain.begin(), scope.chain.end(), path) != scope.chain.end()) {
        std::string cycle;
        for (const std::string& p : scope.chain) cycle += p + " -> ";
        Fail("prefab cycle: " + cycle + path);
        return nullptr;
    }
    if (scope.chain.size() >= static_cast<std::size_t>(kMaxPrefabChain)) {
        std::string chain;
        for (const std::string& p : scope.chain) chain += p + " -> ";
        Fail("prefabs nest deeper than the limit of " + std::to_string(kMaxPrefabChain) + " files: " + chain + path);
        return nullptr;
    }
    std::string error;
    const Json* doc = library_.Prefab(path, error);
    if (!doc) {
        Fail(error);
        return nullptr;
    }

    // The prefab is not built yet, but its name is needed now to compare override paths with this
    // instance.
    const std::string name = InstanceName(j, 0);
    const std::string rel = scopeRoot || overrides.empty() ? std::string() : Join(parentRel, name);
    Overrides inner;
    if (j.contains("overrides")) {
        Where at = OnEntry(scope, parent, index, name);
        at.field = "overrides";
        where_ = at;
        if (!ParseOverrides(j["overrides"], at, inner)) return nullptr;
    }
    // A copy taken before outer overrides are appended: the check at the end covers those written
    // on this instance, and outer ones are checked by the instance that wrote them.
    const Overrides own = inner;
    // Overrides from the files around this one win over the instance's own.
    for (const Override* o : overrides) {
        // Rewrites outer paths to start at this instance. With rel "Arena/Ring", "Arena/Ring/Gem"
        // becomes "Gem" and "Arena/Ring" becomes "", while "Arena/Rings" is skipped because the
        // slash is part of the comparison.
        std::string below;
        if (rel.empty()) below = o->path;
        else if (o->path == rel) below = "";
        else if (o->path.rfind(rel + "/", 0) == 0) below = o->path.substr(rel.size() + 1);
        else continue;
        // The copy keeps origin and scope, so a use deep inside still marks the original entry and
        // its value still resolves in the file it came from. Pointers to these entries are kept,
        // so overrides_ must not move them as it grows.
        Override& rebased = overrides_.emplace_back(*o);
        rebased.path = below;
        inner.push_back(&rebased);
    }

    // A copy per instance, so two uses of one prefab side by side are no cycle; just the files
    // around an entry count.
    std::vector<std::string> chain = scope.chain;
    chain.push_back(path);
    Scope& prefabScope = NewScope(path, true, std::move(chain));
    // This instance goes before the placements received from outside, which keeps the order from
    // inner to outer that BuildObject relies on.
    std::vector<Placement> wrapped;
    wrapped.push_back({&j, &scope, &overrides, rel});
    wrapped.insert(wrapped.end(), placements.begin(), placements.end());
    GameObject* go = BuildEntry(*doc, parent, prefabScope, inner, "", true, index, wrapped);
    if (!go) return nullptr;
    // The used marks are complete only now, after the whole prefab has been built.
    CheckOverridesUsed(own, scope, go, path);
    return failed_ ? nullptr : go;
}

// The name an entry will have, found without building it by following "prefab" from file to file
// until one has a name. The depth limit ends the walk when files refer to each other in a circle.
// Load errors are dropped here because BuildInstance reports them itself.
std::string SceneReader::InstanceName(const Json& j, int depth) {
    if (j.contains("name") && j["name"].is_string()) return j["name"].get<std::string>();
    std::string path, error;
    if (depth > kMaxPrefabChain || !j.contains("prefab") || !j["prefab"].is_string() ||
        !SceneLibrary::NormalizePath(j["prefab"].get<std::string>(), path))
        return {};
    const Json* doc = library_.Prefab(path, error);
    return doc && doc->is_object() ? InstanceName(*doc, depth + 1) : std::string();
}

bool SceneReader::ParseOverrides(const Json& list, const Where& instance, Overrides& out) {
    Scope& scope = *instance.scope;
    if (!list.is_array()) {
        Fail("expected an array of {\"path\", \"type\", \"field\", \"value\"}");
        return false;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& o = list[i];
        where_ = instance;
        where_.field = "overrides[" + std::to_string(i) + "]";
        if (!o.is_object()) {
            Fail("expected {\"path\", \"type\", \"field\", \"value\"}");
            return false;
        }
        if (!CheckKeys(o, {"path", "type", "field", "value"})) return false;
        where_.field = "overrides[" + std::to_string(i) + "]";
        if (o.contains("path") && !o["path"].is_string()) {
            Fail("'path' must be a string (\"\" for the prefab root)");
            return false;
        }
        if (!o.contains("type") || !o["type"].is_string() || !o.contains("field") || !o["field"].is_string() ||
            !o.contains("value")) {
            Fail("an override needs \"type\", \"field\" and \"value\"");
            return false;
        }
        // An entry points into the JSON for its value, so the document has to outlive the build.
        // Type and field are checked right away, but whether the path leads to an object with that
        // component is known only after building.
        Override& entry = overrides_.emplace_back();
        entry.path = NormalizeObjectPath(o.value("path", std::string()));
        entry.type = o["type"].get<std::string>();
        entry.field = o["field"].get<std::string>();
        entry.value = &o["value"];
        entry.scope = &scope;
        // The index of this entry's mark in used_, shared by all rebased copies of it.
        entry.origin = used_.size();
        used_.push_back(false);
        const ComponentType* type = TypeRegistry::Find(entry.type);
        where_.component = entry.type;
        if (!type) {
            where_.field = "type";
            Fail("unknown component type '" + entry.type + "'");
            return false;
        }
        where_.field = entry.field;
        const bool isTransform = type->type == typeid(Transform);
        // "enabled" is let through without being a registered field, because SetField handles it.
        // Whether the component really has the switch is decided there.
        if (!type->FindField(entry.field) && (entry.field != "enabled" || isTransform)) {
            Fail("unknown field of " + type->name + " (fields: " + FieldNames(*type) + ")");
            return false;
        }
        out.push_back(&entry);
    }
    return true;
}

void SceneReader::CheckOverridesUsed(const Overrides& own, Scope& scope, GameObject* instance,
                                     const std::string& prefab) {
    for (const Override* o : own) {
        // A mark is set when object and component type match, even if a stronger override then
        // supplies the value, so a superseded override is no error.
        if (used_[o->origin]) continue;
        where_ = On(scope, instance, o->type, o->field);
        // Tells the two causes apart: no object at the path, or an object without a component of
        // that type.
        Transform* t = o->path.empty() ? instance->transform : instance->transform->Find(o->path);
        if (!t) return Fail("override path '" + o->path + "': no such object in " + prefab);
        return Fail("override path '" + o->path + "': object '" + t->gameObject->Path() + "' has no component '" +
                    o->type + "'");
    }
}

#include "app/scenario/ObjectFinder.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {
enum class Match { None, Suffix, Exact };

// How `path` names `g`, compared name by name from the object up, as if
// against its full path: `until` asks every frame, and building every
// object's path string each time cost more than the frame itself.
Match MatchPath(const GameObject& g, const std::string& path) {
    std::size_t end = path.size();
    for (const GameObject* o = &g;;) {
        const std::string& name = o->name;
        // The last character first: most objects fail there, before a full compare.
        if (name.size() > end || (!name.empty() && path[end - 1] != name.back()) ||
            path.compare(end - name.size(), name.size(), name) != 0)
            return Match::None;
        end -= name.size();
        Transform* parent = o->transform->parent();
        if (end == 0) return parent ? Match::Suffix : Match::Exact;
        if (path[end - 1] != '/' || !parent) return Match::None;
        --end;
        o = parent->gameObject;
    }
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string LastSegment(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Depth first, parent before child, in child order.
template <class Visit>
void Walk(GameObject* g, Visit& visit) {
    visit(g);
    const std::vector<Transform*>& children = g->transform->children();
    const std::size_t count = children.size();
    for (std::size_t i = 0; i < count; ++i) Walk(children[i]->gameObject, visit);
}

template <class Visit>
void WalkAll(Visit&& visit) {
    Runtime& rt = Runtime::Current();
    for (const auto& scene : rt.loadedScenes())
        for (GameObject* root : scene->rootObjects()) Walk(root, visit);
    for (GameObject* root : rt.persistentScene().rootObjects()) Walk(root, visit);
}
}  // namespace

std::vector<GameObject*> ObjectFinder::AllObjects() {
    std::vector<GameObject*> out;
    WalkAll([&](GameObject* g) { out.push_back(g); });
    return out;
}

std::string ObjectFinder::Describe(const std::vector<GameObject*>& objects, std::size_t limit) {
    Runtime& rt = Runtime::Current();
    const Scene* active = rt.loadedScenes().empty() ? nullptr : &rt.activeScene();
    std::string out;
    for (std::size_t i = 0; i < objects.size() && i < limit; ++i) {
        if (i) out += ", ";
        out += "'" + objects[i]->Path() + "'";
        if (objects[i]->scene() && objects[i]->scene() != active) out += " (in " + objects[i]->scene()->name + ")";
    }
    if (objects.size() > limit) out += " and " + std::to_string(objects.size() - limit) + " more";
    return out;
}

ObjectFinder::Result ObjectFinder::Find(const std::string& path) {
    Result result;
    if (path.empty() || path.front() == '/' || path.back() == '/') {
        result.error = "'" + path + "' is not an object path";
        return result;
    }
    std::vector<GameObject*> exact, suffix;
    WalkAll([&](GameObject* g) {
        const Match m = MatchPath(*g, path);
        if (m == Match::Exact)
            exact.push_back(g);
        else if (m == Match::Suffix)
            suffix.push_back(g);
    });
    // A full path wins over longer paths that merely end with it.
    const std::vector<GameObject*>& matches = exact.empty() ? suffix : exact;
    if (matches.size() == 1) {
        result.object = matches.front();
        return result;
    }
    if (matches.size() > 1) {
        result.error = "'" + path + "' is ambiguous: " + std::to_string(matches.size()) +
                       " objects match: " + Describe(matches) + "; name one by a longer path";
        return result;
    }
    // Nothing matches: offer objects whose name is close, to catch typos and case.
    const std::vector<GameObject*> all = AllObjects();
    std::string wanted = Lower(LastSegment(path));
    std::vector<GameObject*> near;
    for (GameObject* g : all) {
        std::string name = Lower(g->name);
        if (!wanted.empty() && !name.empty() &&
            (name == wanted || name.find(wanted) != std::string::npos || wanted.find(name) != std::string::npos))
            near.push_back(g);
    }
    result.error = "no object '" + path + "' in the loaded scenes";
    if (!near.empty())
        result.error += "; similar: " + Describe(near);
    else if (all.empty())
        result.error += " (they are empty)";
    return result;
}

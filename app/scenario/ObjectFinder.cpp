#include "app/scenario/ObjectFinder.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {
bool EndsWithPath(const std::string& full, const std::string& suffix) {
    if (suffix.size() > full.size()) return false;
    if (full.compare(full.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
    return full.size() == suffix.size() || full[full.size() - suffix.size() - 1] == '/';
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string LastSegment(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Walk(const Scene& scene, std::vector<GameObject*>& out) {
    std::vector<GameObject*> stack(scene.rootObjects().rbegin(), scene.rootObjects().rend());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        out.push_back(g);
        const auto& children = g->transform->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->gameObject);
    }
}
}  // namespace

std::vector<GameObject*> ObjectFinder::AllObjects() {
    std::vector<GameObject*> out;
    Runtime& rt = Runtime::Current();
    for (const auto& scene : rt.loadedScenes()) Walk(*scene, out);
    Walk(rt.persistentScene(), out);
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
    std::vector<GameObject*> all = AllObjects();
    std::vector<GameObject*> exact, suffix;
    for (GameObject* g : all) {
        std::string full = g->Path();
        if (full == path)
            exact.push_back(g);
        else if (EndsWithPath(full, path))
            suffix.push_back(g);
    }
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

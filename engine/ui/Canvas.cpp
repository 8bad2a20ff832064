#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/input/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

namespace {
const bool registered = ComponentRegistration<Canvas>("Canvas")
                            .Field("referenceResolution", &Canvas::referenceResolution)
                            .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
                            .Field("sortingOrder", &Canvas::sortingOrder)
                            .Field("overrideSorting", &Canvas::overrideSorting)
                            .Commit();

Canvas* CanvasAbove(const GameObject* go) {
    Transform* p = go->transform->parent();
    return p ? p->gameObject->GetComponentInParent<Canvas>() : nullptr;
}

void CollectRoots(GameObject* go, std::vector<Canvas*>& out) {
    if (!go->activeInHierarchy()) return;
    for (Canvas* c : go->GetComponents<Canvas>())
        if (c->enabled() && c->isSortingRoot()) out.push_back(c);
    for (Transform* child : go->transform->children()) CollectRoots(child->gameObject, out);
}

void CollectGraphics(const GameObject* go, const Canvas* owner, bool hidden, std::vector<Graphic*>& out) {
    if (!go->activeInHierarchy()) return;
    if (go != owner->gameObject)
        if (Canvas* c = go->GetComponent<Canvas>(); c && (!c->enabled() || c->overrideSorting)) return;
    const Mask* mask = go->GetComponent<Mask>();
    bool hideOwn = !hidden && mask && mask->enabled() && !mask->showMaskGraphic;
    if (!hideOwn)
        for (Graphic* g : go->GetComponents<Graphic>())
            if (g->enabled()) out.push_back(g);
    for (Transform* child : go->transform->children()) CollectGraphics(child->gameObject, owner, hidden, out);
}
}  // namespace

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    // Blending in log space keeps the scale symmetric: a screen twice as wide
    // and half as tall gives 1 at match 0.5.
    float logW = std::log2(screen.x / reference.x);
    float logH = std::log2(screen.y / reference.y);
    return std::exp2(Mathf::LerpUnclamped(logW, logH, Mathf::Clamp01(match)));
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    return ScaleFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                    root->referenceResolution, root->matchWidthOrHeight);
}

Vector2 Canvas::size() const {
    return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / scaleFactor();
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (Canvas* c = CanvasAbove(gameObject); c; c = CanvasAbove(c->gameObject)) root = c;
    return const_cast<Canvas*>(root);
}

bool Canvas::isSortingRoot() const { return overrideSorting || !CanvasAbove(gameObject); }

int32_t Canvas::effectiveSortingOrder() const {
    const Canvas* c = this;
    while (!c->isSortingRoot()) c = CanvasAbove(c->gameObject);
    return c->sortingOrder;
}

std::vector<Canvas*> Canvas::SortingRoots() {
    std::vector<Canvas*> out;
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) return out;
    for (const auto& scene : rt->loadedScenes())
        for (GameObject* root : scene->rootObjects()) CollectRoots(root, out);
    for (GameObject* root : rt->persistentScene().rootObjects()) CollectRoots(root, out);
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder(bool includeHiddenMaskGraphics) const {
    std::vector<Graphic*> out;
    CollectGraphics(gameObject, this, includeHiddenMaskGraphics, out);
    return out;
}

std::vector<Graphic*> Canvas::AllGraphicsInDrawOrder() {
    std::vector<Graphic*> out;
    for (Canvas* c : SortingRoots()) {
        auto g = c->GraphicsInDrawOrder();
        out.insert(out.end(), g.begin(), g.end());
    }
    return out;
}

/*
 * Works out how canvases scale to the screen, which of them sort on their own, and the order in
 * which their graphics are drawn. Enabled canvases enter a registry; SortingRoots picks from it
 * the topmost ones and those that override sorting, and orders them. Each root then walks its own
 * object tree for graphics, stopping at nested canvases that are roots themselves. Scale comes
 * from the topmost canvas, even below one that overrides sorting.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/input/Screen.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

template <>
const bool ComponentTable<Canvas>::registered = ComponentRegistration<Canvas>("Canvas")
                            .Field("referenceResolution", &Canvas::referenceResolution)
                            .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
                            .Field("sortingOrder", &Canvas::sortingOrder)
                            .Field("overrideSorting", &Canvas::overrideSorting)
                            .Commit();

namespace {
// The search starts at the parent, so an object's own canvas is not found. Null for an object at
// the top of its scene.
Canvas* CanvasAbove(const GameObject* go) {
    Transform* p = go->transform->parent();
    return p ? p->gameObject->GetComponentInParent<Canvas>() : nullptr;
}

// Keeps the entries of `out` from `from` on that pass the test.
template <class T, class Keep>
void KeepFrom(std::vector<T*>& out, std::size_t from, const Keep& keep) {
    // Entries before `from` were gathered from other objects and stay untouched. remove_if keeps
    // the survivors in order, which matters because that order is the draw order.
    out.erase(std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(),
                             [&](T* item) { return !keep(item); }),
              out.end());
}

// Where an object comes in the walk of the loaded scenes in order (then the
// objects kept across loads), each scene pre-order: a parent before its
// children, siblings in order.
int SceneRank(const GameObject* go, const Runtime& rt) {
    const auto& loaded = rt.loadedScenes();
    for (std::size_t i = 0; i < loaded.size(); ++i)
        if (loaded[i].get() == go->scene()) return static_cast<int>(i);
    // One past the last scene, so objects outside the loaded scenes come after all of them: with
    // three scenes loaded they rank 3.
    return static_cast<int>(loaded.size());
}

int Depth(const Transform* t) {
    int depth = 0;
    for (; t->parent(); t = t->parent()) ++depth;
    return depth;
}

// Finds the walk order of two objects without walking the scene. The deeper one is lifted to the
// other's depth, then both climb together until they share a parent, where sibling order decides.
// With a at depth 3 and b at depth 1, a climbs two levels; if that lands on b, b is the ancestor
// and comes first.
bool WalksBefore(const GameObject* a, const GameObject* b, const Runtime& rt) {
    if (const int ra = SceneRank(a, rt), rb = SceneRank(b, rt); ra != rb) return ra < rb;
    const Transform* x = a->transform;
    const Transform* y = b->transform;
    int dx = Depth(x), dy = Depth(y);
    for (; dx > dy; --dx) x = x->parent();
    for (; dy > dx; --dy) y = y->parent();
    if (x == y) return Depth(a->transform) < Depth(b->transform);  // one holds the other
    // Top-level objects both have a null parent, so the climb ends there at the latest.
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    return x->GetSiblingIndex() < y->GetSiblingIndex();
}

void CollectGraphics(const GameObject* go, const Canvas* owner, bool hidden, std::vector<Graphic*>& out) {
    // Inactive objects hide their whole subtree, so the walk need not go further.
    if (!go->activeInHierarchy()) return;
    // The owner is exempt, since it may override sorting itself and would otherwise end its own
    // walk at once. A nested canvas that overrides sorting collects its graphics as a root, and
    // taking them here too would list them twice; a disabled one hides its subtree. Any other
    // nested canvas is walked as part of the owner.
    if (go != owner->gameObject)
        if (Canvas* c = go->GetComponent<Canvas>(); c && (!c->enabled() || c->overrideSorting)) return;
    const Mask* mask = go->GetComponent<Mask>();
    // `hidden` asks for the graphics of such masks to be included. Leaving them out affects only
    // the mask's own object; its children are still walked below.
    bool hideOwn = !hidden && mask && mask->enabled() && !mask->showMaskGraphic;
    if (!hideOwn) {
        const std::size_t from = out.size();
        go->AppendComponents(out);
        KeepFrom(out, from, [](Graphic* g) { return g->enabled(); });
    }
    for (Transform* child : go->transform->children()) CollectGraphics(child->gameObject, owner, hidden, out);
}
}  // namespace

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match) {
    // Without this guard a zero or negative size would reach the division and the logarithm.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    // Blending in log space keeps the scale symmetric: a screen twice as wide
    // and half as tall gives 1 at match 0.5.
    float logW = std::log2(screen.x / reference.x);
    float logH = std::log2(screen.y / reference.y);
    // For a 1920x1080 reference on a 3840x1080 screen the logs are 1 and 0: match 0 gives scale 2,
    // match 1 gives 1, and 0.5 gives about 1.41.
    return std::exp2(Mathf::LerpUnclamped(logW, logH, Mathf::Clamp01(match)));
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    return ScaleFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                    root->referenceResolution, root->matchWidthOrHeight);
}

// The screen measured in canvas units: 3840x2160 pixels at scale 2 is 1920x1080.
Vector2 Canvas::size() const {
    return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / scaleFactor();
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (Canvas* c = CanvasAbove(gameObject); c; c = CanvasAbove(c->gameObject)) root = c;
    return const_cast<Canvas*>(root);
}

bool Canvas::isSortingRoot() const { return overrideSorting || !CanvasAbove(gameObject); }

// A nested canvas that does not override sorting has its own sortingOrder ignored in favour of the
// nearest sorting root's. The loop ends because a canvas with none above it is a root, so the step
// up is never null.
int32_t Canvas::effectiveSortingOrder() const {
    const Canvas* c = this;
    while (!c->isSortingRoot()) c = CanvasAbove(c->gameObject);
    return c->sortingOrder;
}

std::vector<Canvas*> Canvas::SortingRoots() {
    std::vector<Canvas*> out;
    SortingRoots(out);
    return out;
}

void Canvas::OnEnable() { CanvasRegistry::Get().Add(this); }

void Canvas::OnDisable() { CanvasRegistry::Get().Remove(this); }

void Canvas::SortingRoots(std::vector<Canvas*>& out) {
    out.clear();
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) return;
    // Looks the registry up without creating it; if there is none, the list stays empty.
    const CanvasRegistry* registry = rt->GetSystem<CanvasRegistry>();
    if (!registry) return;
    for (Canvas* c : registry->live())
        if (c->isSortingRoot()) out.push_back(c);
    // An insertion sort, allocating nothing, for the handful of canvases a
    // scene has: by sorting order, ties in the order of the scene walk.
    auto before = [rt](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return WalksBefore(a->gameObject, b->gameObject, *rt);
    };
    // Each canvas moves left past those it must precede: orders 5, 0, 2 become 0, 5, 2 and then 0,
    // 2, 5.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder(bool includeHiddenMaskGraphics) const {
    std::vector<Graphic*> out;
    AppendGraphicsInDrawOrder(out, includeHiddenMaskGraphics);
    return out;
}

// Adds to the list without clearing it, so that several canvases can be gathered into one.
void Canvas::AppendGraphicsInDrawOrder(std::vector<Graphic*>& out, bool includeHiddenMaskGraphics) const {
    CollectGraphics(gameObject, this, includeHiddenMaskGraphics, out);
}

std::vector<Graphic*> Canvas::AllGraphicsInDrawOrder() {
    std::vector<Graphic*> out;
    std::vector<Canvas*> roots;
    AllGraphicsInDrawOrder(out, roots);
    return out;
}

// Clears and refills both lists, so a caller that keeps them reuses their memory. Afterwards
// `roots` holds the sorting roots, lowest order first, and each root's graphics stand together in
// `out` in that same order.
void Canvas::AllGraphicsInDrawOrder(std::vector<Graphic*>& out, std::vector<Canvas*>& roots) {
    out.clear();
    SortingRoots(roots);
    for (Canvas* c : roots) c->AppendGraphicsInDrawOrder(out);
}

#pragma once
// The root of a screen-space user interface. Its children are laid out in a
// rectangle of the reference resolution, scaled to the screen by the
// match-width-or-height rule: the scale is the geometric blend of
// screenWidth / referenceWidth and screenHeight / referenceHeight, weighted by
// matchWidthOrHeight (0: width decides, 1: height decides).
//
// Canvases draw and take pointers in sortingOrder (higher on top); within one,
// later objects in the hierarchy are on top of earlier ones, children on top
// of their parents. A canvas inside another is part of it unless
// overrideSorting is set. A disabled canvas hides its subtree from drawing and
// from pointers.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

class Graphic;

class Canvas : public Behaviour {
public:
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0;  // 0..1
    int32_t sortingOrder = 0;
    bool overrideSorting = false;  // only for a canvas inside another one

    void OnEnable() override;
    void OnDisable() override;

    // Screen pixels per canvas unit (the root canvas' scale for a nested one).
    float scaleFactor() const;
    // The canvas rectangle in canvas units (screen size / scaleFactor).
    Vector2 size() const;
    // The outermost canvas at or above this one.
    Canvas* rootCanvas() const;
    // Whether this canvas orders itself (a root, or overrideSorting).
    bool isSortingRoot() const;
    // The sorting order it is drawn with (its sorting root's).
    int32_t effectiveSortingOrder() const;

    // Every sorting-root canvas that is active and enabled in the loaded
    // scenes (objects kept across loads included), back to front: by
    // sortingOrder, ties in scene and hierarchy order.
    static std::vector<Canvas*> SortingRoots();
    // The same into `out` (emptied first), which keeps its capacity.
    static void SortingRoots(std::vector<Canvas*>& out);
    // Every graphic drawn by this canvas, back to front: active objects,
    // enabled graphics, pre-order (a parent before its children, siblings in
    // order). Canvases inside with overrideSorting are left out; disabled
    // canvases inside hide their subtree. The graphic of a Mask that hides it
    // is left out unless asked for (it still takes pointers).
    std::vector<Graphic*> GraphicsInDrawOrder(bool includeHiddenMaskGraphics = false) const;
    // The same added to the end of `out`.
    void AppendGraphicsInDrawOrder(std::vector<Graphic*>& out, bool includeHiddenMaskGraphics = false) const;
    // All graphics of all canvases, back to front (the renderer's list).
    static std::vector<Graphic*> AllGraphicsInDrawOrder();
    // The same into `out` (emptied first); `roots` is room for the sorting
    // roots. Both keep their capacity, so a frame's walk allocates nothing.
    static void AllGraphicsInDrawOrder(std::vector<Graphic*>& out, std::vector<Canvas*>& roots);

    static float ScaleFor(Vector2 screen, Vector2 reference, float match);
};

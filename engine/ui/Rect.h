#pragma once
// An axis-aligned rectangle: x, y is the corner with the smallest coordinates.
// In a RectTransform's local space y is up (x, y is the bottom-left); in screen
// space y is down (x, y is the top-left).

#include "engine/core/Math.h"

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included.
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    static Rect MinMax(Vector2 lo, Vector2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
    // Empty (zero size at the overlap's start) when they do not overlap.
    static Rect Intersect(const Rect& a, const Rect& b) {
        Vector2 lo{Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
        Vector2 hi{Mathf::Min(a.xMax(), b.xMax()), Mathf::Min(a.yMax(), b.yMax())};
        return MinMax(lo, {Mathf::Max(lo.x, hi.x), Mathf::Max(lo.y, hi.y)});
    }
    bool operator==(const Rect&) const = default;
};

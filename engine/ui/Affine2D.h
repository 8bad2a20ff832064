#pragma once
// A 2D affine map p' = M p + t (rotation, scale, translation, and the y flip
// from canvas space to screen space).

#include "engine/core/Math.h"

struct Affine2D {
    // Columns of M: where the x and y unit vectors go.
    Vector2 ex{1, 0};
    Vector2 ey{0, 1};
    Vector2 t{0, 0};

    Vector2 Apply(Vector2 p) const { return ex * p.x + ey * p.y + t; }
    Vector2 ApplyVector(Vector2 v) const { return ex * v.x + ey * v.y; }
    Affine2D operator*(const Affine2D& o) const {  // this after o
        return {ApplyVector(o.ex), ApplyVector(o.ey), Apply(o.t)};
    }
    float Determinant() const { return ex.x * ey.y - ey.x * ex.y; }
    // Identity when the map is singular (a zero scale): callers treat such an
    // element as having no area.
    Affine2D Inverse() const {
        float d = Determinant();
        if (d == 0.0f) return {};
        Vector2 iex{ey.y / d, -ex.y / d};
        Vector2 iey{-ey.x / d, ex.x / d};
        Affine2D inv{iex, iey, {0, 0}};
        inv.t = -inv.ApplyVector(t);
        return inv;
    }
    static Affine2D Translate(Vector2 d) { return {{1, 0}, {0, 1}, d}; }
    static Affine2D Scale(Vector2 s) { return {{s.x, 0}, {0, s.y}, {0, 0}}; }
    // Counter-clockwise in a y-up space.
    static Affine2D Rotate(float degrees) {
        float r = degrees * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
        return {{c, s}, {-s, c}, {0, 0}};
    }
};

#pragma once
// How a mesh's surface looks: a colour, an optional texture and whether it
// is see-through.

#include <string>

#include "engine/core/Math.h"

struct Material {
    Color color{1, 1, 1, 1};
    std::string texture;       // content-relative .png or .bmp path; empty for none
    bool transparent = false;  // blended with what is behind, drawn after opaque meshes

    bool operator==(const Material&) const = default;
};

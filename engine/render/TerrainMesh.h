#pragma once
// The flat-shaded mesh of a height grid, each triangle coloured by its
// height band (sand, grass, rock, snow); steep faces show rock.

#include "engine/core/Math.h"
#include "engine/render/MeshData.h"
#include "engine/render/TerrainHeights.h"

class TerrainMesh {
public:
    struct Bands {
        Color sandColor{0.82f, 0.74f, 0.52f};
        Color grassColor{0.38f, 0.62f, 0.27f};
        Color rockColor{0.52f, 0.47f, 0.42f};
        Color snowColor{0.95f, 0.96f, 0.98f};
        float sandLevel = 0.06f;  // fractions of the top height where the next band starts
        float rockLevel = 0.55f;
        float snowLevel = 0.80f;
        float steepSlope = 0.6f;  // a face whose normal's y is below this is rock
    };

    // `top` is the height the levels are fractions of (the terrain's height scale).
    static MeshData Build(const TerrainHeights& heights, float top, const Bands& bands);
    static Color BandColor(const Bands& bands, float heightFraction, float normalY);
};

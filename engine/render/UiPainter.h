#pragma once
// Draws the UI canvases over the 3D frame, back to front as the canvases
// order their graphics: images (plain colour, built-in shapes drawn with
// distance fields, BMP sprites; filled horizontally, vertically or radially)
// and text. Consecutive quads that share a sprite texture are one draw.
//
// Built-in sprites are drawn as shapes at any size: "" and "white"
// (rectangle), "rounded", "UISprite" and "Background" (rounded rectangle,
// corner radius = the sprite's left border in canvas units), "circle" and
// "Knob" (the ellipse filling the rectangle). Other sprites are PNG or BMP
// files under the content folder.

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ObjectHandle.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/GLRendererOptions.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TextLayout.h"

class TextureCache;
class Image;
class Text;
class Canvas;
class Graphic;
struct Affine2D;
struct Rect;

class UiPainter {
public:
    UiPainter(bool gles, const GLRendererOptions& options, TextureCache& textures);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    bool Init(std::string& error);
    // Onto the bound framebuffer of `width` x `height` pixels.
    void Draw(int width, int height);
    // Wall time of the last Draw spent laying out and building vertices.
    double prepareMilliseconds() const { return prepareMilliseconds_; }

    struct Vertex {
        Vector2 position;  // screen pixels, y down
        Vector2 uv;
        Vector2 local;     // pixels from the shape's centre, y up
        Vector4 color;
        Vector4 shape;     // kind, half width, half height, corner radius (pixels)
        Vector4 fillA;     // method (0 none, 1 linear, 2 radial), amount, direction sign, sweep (radians)
        Vector4 fillB;     // fill pivot (local pixels), start direction (linear: divided by the length)
        Vector4 clip;      // screen rectangle: x min, y min, x max, y max
    };

private:
    struct Batch {
        GLuint texture;
        std::size_t firstQuad, quadCount;
    };
    // A text's layout, kept while the text lives (also while it is hidden),
    // so showing it again lays nothing out.
    struct CachedText {
        ObjectHandle text;  // the Text it belongs to
        TextLayout::Params params;
        TextLayout::Result result;
        bool laidOut = false;
    };
    using TextCache = std::unordered_map<uint64_t, CachedText>;

    void DrawImage(const Image& image, const Vector4& clip);
    void DrawText(const Text& text, const Vector4& clip);
    CachedText& TextEntry(const Text& text);
    void ForgetDestroyedTexts();
    void Quad(GLuint texture, const Vertex (&corners)[4]);
    void Flush(int width, int height);

    bool gles_;
    GLRendererOptions options_;
    TextureCache& textures_;
    FontLibrary fonts_;
    GlyphAtlas atlas_;
    ShaderProgram shader_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::size_t indexQuads_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    TextCache texts_;
    // Entries of destroyed texts, taken out whole and given to new texts with
    // the room their strings and glyph lists have grown.
    std::vector<TextCache::node_type> spareTexts_;
    // Kept from frame to frame for their capacity: a steady frame allocates nothing.
    std::vector<Graphic*> graphics_;
    std::vector<Canvas*> canvases_;
    TextLayout::Params params_;  // those of the text being drawn
    TextLayout::Workspace layoutWork_;
    double prepareMilliseconds_ = 0;
};

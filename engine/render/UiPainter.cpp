/*
 * Turns the visible UI graphics into one list of quads each frame and draws it with a single
 * shader. Draw collects the graphics in order, clips them, and passes images and texts to methods
 * that append quads through Quad, which groups neighbours by texture. Every vertex carries its
 * shape, fill and clip values, so these can change from quad to quad without a new draw call. Text
 * layouts are cached by object handle and reused while their parameters stay the same. Init must
 * succeed before the first Draw, and both need a current GL context.
 */
#include "engine/render/UiPainter.h"

#include <chrono>
#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"

namespace {
// Texts and characters a painter has room for before its text cache grows.
constexpr std::size_t kTextsReserved = 256;
constexpr std::size_t kCharsReserved = 64;

constexpr float kRoundedRadius = 16;  // canvas units, when the sprite names no border
constexpr float kTau = 6.28318531f;

// These numbers reach the shader as floats in Vertex::shape.x, so both sides must agree on them.
enum ShapeKind { kRect = 0, kRounded = 1, kEllipse = 2, kGlyph = 4 };

int StyleOf(FontStyle s) {
    switch (s) {
        case FontStyle::Bold: return FontLibrary::kBold;
        case FontStyle::Italic: return FontLibrary::kItalic;
        case FontStyle::BoldAndItalic: return FontLibrary::kBoldItalic;
        default: return FontLibrary::kNormal;
    }
}

// Slot in the high half, serial in the low: slot 3 with serial 7 gives 0x300000007. The same slot
// under another serial is therefore a different cache entry.
uint64_t Key(const Object& o) { return static_cast<uint64_t>(o.handle().slot) << 32 | o.handle().serial; }

Vector4 Vec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Pivot and start direction of a fill in the image's centred pixel space.
void FillGeometry(const Image& image, Vector2 half, Vector4& a, Vector4& b) {
    const float amount = Mathf::Clamp01(image.fillAmount);
    // The mask keeps the table index within 0 to 3, so an origin of 5 reads entry 1. The two
    // linear methods compare the unmasked value with 1 instead.
    const int origin = image.fillOrigin & 3;
    const float sign = image.fillClockwise ? -1.0f : 1.0f;
    switch (image.fillMethod) {
        case FillMethod::Horizontal: {
            const float dir = (image.fillOrigin == 1) ? -1.0f : 1.0f;
            a = {1, amount, 0, 0};
            // The pivot is the edge where filling starts, and the direction is divided by the full
            // width, so an offset from the pivot dotted with it runs from 0 to 1. With half.x = 50
            // filling from the left, the pivot is -50 and the factor 0.01, which puts the centre
            // at (0 + 50) * 0.01 = 0.5. The lower bound on the divisor avoids dividing by almost
            // zero.
            b = {-dir * half.x, 0, dir / std::max(2 * half.x, 1e-3f), 0};
            return;
        }
        case FillMethod::Vertical: {
            const float dir = (image.fillOrigin == 1) ? -1.0f : 1.0f;
            a = {1, amount, 0, 0};
            b = {0, -dir * half.y, 0, dir / std::max(2 * half.y, 1e-3f)};
            return;
        }
        case FillMethod::Radial90: {
            // Corners bottom-left, top-left, top-right, bottom-right; the sweep
            // starts on the edge that a clockwise turn leaves first.
            static const Vector2 corner[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
            // Origin 0 pivots at the bottom-left: clockwise begins pointing up and ends pointing
            // right, while the counter-clockwise table begins pointing right and ends pointing up.
            // The rows must stay in the order of the corner table.
            static const Vector2 clockwiseStart[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
            static const Vector2 counterStart[4] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
            const Vector2 start = image.fillClockwise ? clockwiseStart[origin] : counterStart[origin];
            a = {2, amount, sign, kTau / 4};
            b = {corner[origin].x * half.x, corner[origin].y * half.y, start.x, start.y};
            return;
        }
        case FillMethod::Radial180: {
            static const Vector2 edge[4] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};  // bottom, left, top, right
            static const Vector2 clockwiseStart[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
            // A half turn from the middle of an edge runs along that edge at both ends, so the
            // opposite turn starts at the negated direction. At the bottom edge, clockwise starts
            // left and counter-clockwise starts right.
            const Vector2 start = image.fillClockwise ? clockwiseStart[origin] : -clockwiseStart[origin];
            a = {2, amount, sign, kTau / 2};
            b = {edge[origin].x * half.x, edge[origin].y * half.y, start.x, start.y};
            return;
        }
        case FillMethod::Radial360: {
            // The pivot is the centre here, so one table serves both directions and the sign alone
            // tells them apart. The order differs from the edge table of Radial180, so the two
            // cannot be shared.
            static const Vector2 start[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};  // bottom, right, top, left
            a = {2, amount, sign, kTau};
            b = {0, 0, start[origin].x, start[origin].y};
            return;
        }
    }
}
}  // namespace

// The texture cache is held by reference and must outlive the painter.
UiPainter::UiPainter(bool gles, const GLRendererOptions& options, TextureCache& textures)
    : gles_(gles), options_(options), textures_(textures), fonts_(options.fontPath, options.boldFontPath) {
    canvases_.reserve(kCanvasesReserved);
    graphics_.reserve(kGraphicsReserved);
    texts_.reserve(kTextsReserved);
    spareTexts_.reserve(kTextsReserved);
}

// Names still at 0 are skipped, which covers a painter whose Init failed or never ran. The GL
// context must still be current.
UiPainter::~UiPainter() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

bool UiPainter::Init(std::string& error) {
    if (!shader_.Build(ShaderSources::kUiVertex, ShaderSources::kUiFragment, gles_, error)) return false;
    atlas_.Init();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The element buffer binding is stored in the bound vertex array, so Flush gets the index
    // buffer back by binding vao_ alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(Vertex);
    struct Attribute {
        GLint size;
        std::size_t offset;
    };
    // The position in this list is the attribute location, so its order has to match the inputs of
    // the vertex shader.
    const Attribute attributes[] = {{2, offsetof(Vertex, position)}, {2, offsetof(Vertex, uv)},
                                    {2, offsetof(Vertex, local)},    {4, offsetof(Vertex, color)},
                                    {4, offsetof(Vertex, shape)},    {4, offsetof(Vertex, fillA)},
                                    {4, offsetof(Vertex, fillB)},    {4, offsetof(Vertex, clip)}};
    for (GLuint i = 0; i < 8; ++i) {
        glEnableVertexAttribArray(i);
        // This records the buffer bound to GL_ARRAY_BUFFER along with the offset. Flush later
        // refills the same buffer name, so the attributes need no second setup.
        glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(attributes[i].offset));
    }
    glBindVertexArray(0);
    return true;
}

// Corners come as bottom-left, top-left, top-right, bottom-right, the order the index pattern in
// Flush relies on. Only the last batch can grow, because joining an earlier one would change what
// overlaps what: textures A, A, B, A give three batches starting at quads 0, 2 and 3.
void UiPainter::Quad(GLuint texture, const Vertex (&corners)[4]) {
    const std::size_t quad = vertices_.size() / 4;
    vertices_.insert(vertices_.end(), corners, corners + 4);
    if (!batches_.empty() && batches_.back().texture == texture) ++batches_.back().quadCount;
    else batches_.push_back({texture, quad, 1});
}

void UiPainter::Draw(int width, int height) {
    const auto start = std::chrono::steady_clock::now();
    vertices_.clear();
    batches_.clear();
    atlas_.BeginFrame();
    const Vector4 screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    Canvas::AllGraphicsInDrawOrder(graphics_, canvases_);
    for (Graphic* g : graphics_) {
        Vector4 clip = screen;
        if (auto r = g->ScreenClip()) {
            clip = {std::max(r->xMin(), 0.0f), std::max(r->yMin(), 0.0f), std::min(r->xMax(), screen.z),
                    std::min(r->yMax(), screen.w)};
            // An intersection with no area is dropped before any layout work. On a screen 800
            // wide, a clip from 820 to 900 becomes 820 to 800 and is skipped.
            if (clip.x >= clip.z || clip.y >= clip.w) continue;
        }
        if (auto* image = dynamic_cast<const Image*>(g)) DrawImage(*image, clip);
        else if (auto* text = dynamic_cast<const Text*>(g)) DrawText(*text, clip);
    }
    // Runs after the drawing loop, so entries released here can serve new texts from the next
    // frame on.
    ForgetDestroyedTexts();
    // Taken before Flush, so its buffer uploads and draw calls are not counted.
    prepareMilliseconds_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Flush(width, height);
}

void UiPainter::DrawImage(const Image& image, const Vector4& clip) {
    const RectTransform* rt = image.rectTransform();
    if (!rt) return;
    const Color color = image.drawColor();
    if (color.a <= 0.0f) return;
    if (image.type == ImageType::Filled && image.fillAmount <= 0.0f) return;
    Rect r = rt->rect();
    const Affine2D m = rt->LocalToScreen();

    const std::string& sprite = image.sprite;
    int kind = kRect;
    float radius = 0;
    // White stays in place for the built-in shapes, which lets neighbouring ones share a batch
    // whatever their kind.
    GLuint texture = textures_.White();
    std::optional<SpriteInfo> info;
    if (!sprite.empty()) info = SpriteRegistry::Find(sprite);
    if (sprite == "rounded" || sprite == "UISprite" || sprite == "Background") {
        kind = kRounded;
        radius = info && info->border.x > 0 ? info->border.x : kRoundedRadius;
    } else if (sprite == "circle" || sprite == "Knob") {
        kind = kEllipse;
    } else if (!sprite.empty() && !SpriteRegistry::IsBuiltIn(sprite)) {
        texture = textures_.Get(sprite);
    }
    // Shrinks the longer side and keeps the rectangle centred. A square sprite in a 200 x 100
    // rectangle gets a width of 100 and moves right by 50. Without a known sprite size the
    // rectangle is left as it is.
    if (image.preserveAspect && info && info->size.x > 0 && info->size.y > 0) {
        const float aspect = info->size.x / info->size.y;
        if (r.width / std::max(r.height, 1e-3f) > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    // The lengths of the matrix axes give the scale even when the element is rotated.
    const float sx = glm::length(m.ex), sy = glm::length(m.ey);
    const Vector2 half{r.width * 0.5f * sx, r.height * 0.5f * sy};
    if (half.x <= 0 || half.y <= 0) return;
    // The radius may not pass half the shorter side: 16 units at scale 2 make 32 pixels, cut to 20
    // when half the height is 20.
    radius = std::min(radius * std::min(sx, sy), std::min(half.x, half.y));
    Vector4 fillA{0, 1, 0, 0}, fillB{0, 0, 0, 0};
    // A full image keeps method 0, meaning no fill.
    if (image.type == ImageType::Filled && image.fillAmount < 1.0f) FillGeometry(image, half, fillA, fillB);

    const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    const Vector2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};  // textures are stored top row first
    const Vector2 centre = r.center();
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = m.Apply(corners[i]);
        v[i].uv = uvs[i];
        // Measured before rotation and with y up, unlike position, so shape and fill turn with the
        // element.
        v[i].local = {(corners[i].x - centre.x) * sx, (corners[i].y - centre.y) * sy};
        v[i].color = Vec(color);
        v[i].shape = {static_cast<float>(kind), half.x, half.y, radius};
        v[i].fillA = fillA;
        v[i].fillB = fillB;
        v[i].clip = clip;
    }
    Quad(texture, v);
}

void UiPainter::DrawText(const Text& text, const Vector4& clip) {
    const RectTransform* rt = text.rectTransform();
    if (!rt || text.text.empty()) return;
    const Color color = text.drawColor();
    if (color.a <= 0.0f) return;
    const Rect r = rt->rect();
    const Affine2D m = rt->LocalToScreen();
    const float scale = rt->screenScale();
    if (scale <= 0.0f) return;

    // Filling the member instead of a local object lets its string keep the capacity it has grown.
    TextLayout::Params& p = params_;
    p.text.assign(text.text);
    // Layout works in screen pixels, so sizes are scaled and rounded first: font size 15 at scale
    // 1.5 is 22.5 and becomes 23.
    p.pixelSize = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale));
    p.style = StyleOf(text.fontStyle);
    p.alignment = static_cast<int>(text.alignment);
    p.lineSpacing = text.lineSpacing;
    p.width = r.width * scale;
    p.height = r.height * scale;
    p.richText = text.richText;
    p.bestFit = text.bestFit;
    p.minSize = static_cast<int>(std::lround(static_cast<float>(text.resizeTextMinSize) * scale));
    p.maxSize = static_cast<int>(std::lround(static_cast<float>(text.resizeTextMaxSize) * scale));
    CachedText& cached = TextEntry(text);
    // Color is not among the parameters set above, so fading or tinting a text reuses its glyphs,
    // while a change of scale can lay it out again.
    if (!cached.laidOut || !(cached.params == p)) {
        cached.params = p;
        TextLayout::Layout(fonts_, p, cached.result, layoutWork_);
        cached.laidOut = true;
    }

    // Whole-pixel placement keeps the glyphs as sharp as they were rasterised.
    const Vector2 topLeft = m.Apply({r.xMin(), r.yMax()});
    // One shift serves the whole text, so spacing between glyphs is kept. A corner at (100.3,
    // 40.6) moves by (-0.3, 0.4).
    const Vector2 snap = glm::round(topLeft) - topLeft;
    const float inv = 1.0f / scale;
    const Vector2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (const auto& g : cached.result.glyphs) {
        const GlyphAtlas::Entry* e = atlas_.Get(fonts_, g.style, cached.result.pixelSize, g.codepoint);
        if (!e || e->width == 0) continue;
        const float x0 = g.x + static_cast<float>(e->offsetX), y0 = g.top + static_cast<float>(e->offsetY);
        const float x1 = x0 + static_cast<float>(e->width), y1 = y0 + static_cast<float>(e->height);
        // Box pixels (y down from the top-left) to local units (y up from the pivot).
        const Vector2 local[4] = {{r.xMin() + x0 * inv, r.yMax() - y1 * inv},
                                  {r.xMin() + x0 * inv, r.yMax() - y0 * inv},
                                  {r.xMin() + x1 * inv, r.yMax() - y0 * inv},
                                  {r.xMin() + x1 * inv, r.yMax() - y1 * inv}};
        // Glyph color multiplies the text's own, so a white glyph takes the text color unchanged
        // and two alphas of 0.5 give 0.25.
        const Color c{color.r * g.color.r, color.g * g.color.g, color.b * g.color.b, color.a * g.color.a};
        Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            v[i].position = m.Apply(local[i]) + snap;
            v[i].uv = {uvs[i].x > 0 ? e->u1 : e->u0, uvs[i].y > 0 ? e->v1 : e->v0};
            v[i].local = {0, 0};
            v[i].color = Vec(c);
            v[i].shape = {static_cast<float>(kGlyph), 0, 0, 0};
            v[i].fillA = {0, 1, 0, 0};
            v[i].fillB = {0, 0, 0, 0};
            v[i].clip = clip;
        }
        // Glyph images come from the atlas on the other texture unit. Passing white as the sprite
        // lets text join the batch of neighbouring built-in shapes.
        Quad(textures_.White(), v);
    }
}

UiPainter::CachedText& UiPainter::TextEntry(const Text& text) {
    const uint64_t key = Key(text);
    if (auto it = texts_.find(key); it != texts_.end()) return it->second;
    if (!spareTexts_.empty()) {
        // Changing the key of an extracted node reuses its memory along with its string and glyph
        // list. Clearing laidOut is what stops the former text's glyphs from being drawn for this
        // one.
        TextCache::node_type node = std::move(spareTexts_.back());
        spareTexts_.pop_back();
        node.key() = key;
        node.mapped().text = text.handle();
        node.mapped().laidOut = false;
        return texts_.insert(std::move(node)).position->second;
    }
    CachedText& cached = texts_[key];
    cached.text = text.handle();
    cached.params.text.reserve(kCharsReserved);
    cached.result.glyphs.reserve(kCharsReserved);
    return cached;
}

void UiPainter::ForgetDestroyedTexts() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (Object::Lookup(it->second.text)) {
            ++it;
            continue;
        }
        // The spare list stops at the room reserved in the constructor, so it does not reallocate;
        // further entries are freed.
        if (spareTexts_.size() == kTextsReserved) {
            it = texts_.erase(it);
            continue;
        }
        // Extracting invalidates the iterator to that element, so the next one must be fetched
        // first.
        auto next = std::next(it);
        spareTexts_.push_back(texts_.extract(it));
        it = next;
    }
}

void UiPainter::Flush(int width, int height) {
    if (vertices_.empty()) return;
    const std::size_t quads = vertices_.size() / 4;
    glBindVertexArray(vao_);
    // Indices depend only on the quad number, so they are uploaded again just when the count
    // outgrows the buffer. At least doubling keeps that rare: room for 100 and a need for 120
    // gives 200.
    if (quads > indexQuads_) {
        indexQuads_ = std::max(quads, indexQuads_ * 2);
        std::vector<uint32_t> indices;
        indices.reserve(indexQuads_ * 6);
        for (uint32_t q = 0; q < indexQuads_; ++q) {
            const uint32_t b = q * 4;
            // Two triangles share the diagonal from corner 0 to corner 2; quad 2 gives 8, 9, 10
            // and 8, 10, 11.
            indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);

    shader_.Use();
    glUniform2f(shader_.Uniform("uScreenSize"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(shader_.Uniform("uSprite"), 0);
    glUniform1i(shader_.Uniform("uAtlas"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, atlas_.texture());
    // Unit 0 must be active again before the loop, or the sprites would replace the atlas on unit
    // 1.
    glActiveTexture(GL_TEXTURE0);
    // Batch order alone decides what lies on top, and mirrored quads must not be culled. Both
    // tests remain off afterwards, so later 3D drawing has to enable what it needs.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses a source factor of one so that coverage adds up: 0.5 over 0.5 gives 0.75, where
    // GL_SRC_ALPHA would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Batch& b : batches_) {
        glBindTexture(GL_TEXTURE_2D, b.texture);
        // The last argument is a byte offset into the index buffer: a batch starting at quad 3
        // begins at 3 * 6 * 4 = 72.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(b.firstQuad * 6 * sizeof(uint32_t)));
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

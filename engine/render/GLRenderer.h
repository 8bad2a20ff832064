#pragma once
// Draws the scene with OpenGL 3.3 core (or ES 3.0): sky gradient or solid
// clear, flat-shaded meshes batched by mesh and texture into instanced
// draws (a mesh made of parts, such as a terrain's chunks, is culled part by
// part), distance fog, optional radial blur, then the UI canvases. The
// frame is kept in an offscreen buffer, so ReadPixels and SaveScreenshot
// see the frame just rendered even after it was presented.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/GLRendererOptions.h"
#include "engine/render/MeshData.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TextureCache.h"

class Window;
class UiPainter;
class MeshLibrary;
struct RenderSettings;

class GLRenderer : public Renderer {
public:
    struct Stats {
        int drawCalls = 0;
        int instances = 0;  // meshes drawn (a run of a mesh's parts counts once)
        int culled = 0;     // meshes outside the view
        // Wall time of the renderer's own work this frame: culling, batching,
        // UI layout and vertex building; the GL calls are not included.
        double prepareMilliseconds = 0;
        // This thread's CPU time in each part of the frame, with the driver's
        // work done inside the GL calls (llvmpipe shades vertices and bins
        // triangles on the calling thread): the 3D scene, the UI, and the
        // blit to the window with the swap.
        double sceneCpuMilliseconds = 0;
        double uiCpuMilliseconds = 0;
        double presentCpuMilliseconds = 0;
        int64_t vertices = 0;  // mesh vertices sent, instances times indices
    };

    // Null with a message in `error` when the shaders or buffers cannot be made.
    static std::unique_ptr<GLRenderer> Create(std::shared_ptr<Window> window, const GLRendererOptions& options = {},
                                              std::string* error = nullptr);
    ~GLRenderer() override;

    void Render(RenderSystem& system) override;
    // Shows the last rendered frame in the window (done by Render when options.present).
    void Present();
    bool ReadPixels(PixelImage& out) override;
    bool SaveScreenshot(const std::string& path) override;
    int width() const override { return width_; }
    int height() const override { return height_; }

    Window& window() { return *window_; }
    const Stats& stats() const { return stats_; }
    const GLRendererOptions& options() const { return options_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        uint32_t version = 0;
        Vector3 boundsCenter{0, 0, 0};
        float boundsRadius = 0;
        std::vector<MeshData::Part> parts;  // culled one by one; empty: the whole mesh
    };
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
    };
    // What one draw sends: a mesh, or one of its parts (part - 1), with a texture.
    struct Piece {
        uint32_t mesh = 0;
        uint32_t part = 0;
        GLuint texture = 0;
        bool operator==(const Piece&) const = default;
    };
    struct PieceHash {
        std::size_t operator()(const Piece& p) const {
            return std::hash<uint64_t>{}((static_cast<uint64_t>(p.mesh) << 32 | p.texture) ^
                                         (static_cast<uint64_t>(p.part) << 48));
        }
    };
    struct Batch {
        Piece piece;
        std::vector<Instance> instances;
        std::size_t offset = 0;  // first instance in the frame's instance buffer
    };
    // Consecutive visible parts of one opaque mesh instance: one draw of an index range.
    struct Run {
        uint32_t mesh = 0;
        GLuint texture = 0;
        Instance instance;
        uint32_t firstIndex = 0, indexCount = 0;
        std::size_t offset = 0;  // its instance in the frame's instance buffer
    };
    struct Transparent {
        Piece piece;
        Instance instance;
        float depth;  // along the view, metres
    };

    GLRenderer(std::shared_ptr<Window> window, const GLRendererOptions& options);
    bool Init(std::string& error);
    const GpuMesh* Mesh(MeshLibrary& library, uint32_t id);
    void FreeMesh(GpuMesh& mesh);
    void DrawScene(RenderSystem& system, RenderTarget& target);
    void DrawSky(const glm::mat4& viewProjection, const RenderSettings& settings);
    void Collect(RenderSystem& system, const glm::mat4& viewProjection, const glm::mat4& view);
    void Add(const Piece& piece, const Vector3& boundsCenter, const glm::mat4& model, const Color& color,
             bool transparent, const glm::mat4& view);
    void DrawBatches();
    void DrawInstances(const Piece& piece, std::size_t offset, std::size_t count);
    void DrawRange(uint32_t mesh, GLuint texture, std::size_t offset, std::size_t count, std::size_t firstIndex,
                   GLsizei indexCount);
    void ApplyBlur(RenderSystem& system, RenderTarget& source);

    std::shared_ptr<Window> window_;
    GLRendererOptions options_;
    ShaderProgram meshShader_, skyShader_, blurShader_;
    TextureCache textures_;
    std::unique_ptr<UiPainter> ui_;
    RenderTarget frame_, scene_, post_;
    GLuint emptyVao_ = 0, instanceVbo_ = 0;
    std::size_t instanceCapacity_ = 0;
    std::vector<GpuMesh> meshes_;  // by mesh id
    std::vector<Batch> batches_;
    std::unordered_map<Piece, std::size_t, PieceHash> batchIndex_;
    std::vector<Run> runs_;
    std::vector<Transparent> transparent_;
    std::vector<Instance> staging_;
    Stats stats_;
    int width_ = 0, height_ = 0;
    bool rendered_ = false;
};

/*
 * Draws one frame: the scene seen by the active camera, an optional blur, then the UI, ending up
 * in the off-screen frame_, which Present copies to the window and ReadPixels reads back. Collect
 * culls objects and sorts them into opaque batches, single-object runs and transparent pieces;
 * DrawBatches uploads their instances in one buffer and draws them in that order. Meshes, targets
 * and lists live across frames. Init, ReadPixels and the destructor make the window's GL context
 * current; Render and Present expect it to be so already.
 */
#include "engine/render/GLRenderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RadialBlur.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/TransformMatrix.h"
#include "engine/render/UiPainter.h"
#include "engine/render/Window.h"

namespace {
using Planes = std::array<glm::vec4, 6>;

// Inward planes of the view volume from the clip matrix (x, y, z within +-w).
Planes FrustumPlanes(const glm::mat4& m) {
    // glm stores columns first, so a row has to be gathered as m[column][row].
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A point is inside when -w <= x <= w, and r3 + r0 is w + x written as a plane equation; the
    // other five follow in the same way.
    Planes p{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // With unit normals the plane equation gives a distance in world units, which can be compared
    // with a radius.
    for (auto& plane : p) plane /= glm::length(glm::vec3(plane));
    return p;
}

// Rejects only spheres wholly behind one plane: at distance -2 a radius of 3 stays and a radius of
// 1 goes. A sphere just outside a corner may still pass, which costs a draw but loses nothing.
bool SphereVisible(const Planes& planes, const glm::vec3& centre, float radius) {
    for (const auto& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

// Length of the longest axis column, used to scale a bounding radius: an object scaled by 1, 2 and
// 3 gives 3. Squares are compared so that only one root is taken.
float MaxScale(const glm::mat4& m) {
    return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                               glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

glm::vec4 Vec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Counts only the time this thread spent running, so time spent blocked is left out. 1 s and
// 500000000 ns give 1500.
double ThreadCpuMilliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}
}  // namespace

std::unique_ptr<GLRenderer> GLRenderer::Create(std::shared_ptr<Window> window, const GLRendererOptions& options,
                                               std::string* error) {
    if (!window) {
        if (error) *error = "no window";
        return nullptr;
    }
    std::unique_ptr<GLRenderer> r(new GLRenderer(std::move(window), options));
    std::string message;
    // On failure r is destroyed on return, so the destructor has to cope with a renderer that is
    // only partly set up.
    if (!r->Init(message)) {
        if (error) *error = message;
        return nullptr;
    }
    return r;
}

namespace {
// Room a frame's lists start with, so objects coming into view in play do
// not grow them: a batch's instances, and all instances of a frame.
constexpr std::size_t kBatchInstancesReserved = 64;
constexpr std::size_t kFrameInstancesReserved = 4096;
}  // namespace

GLRenderer::GLRenderer(std::shared_ptr<Window> window, const GLRendererOptions& options)
    : window_(std::move(window)), options_(options) {
    staging_.reserve(kFrameInstancesReserved);
}

GLRenderer::~GLRenderer() {
    // Deleting GL objects needs the context that owns them to be current.
    window_->MakeCurrent();
    // The painter was built with textures_, so it goes before they are cleared.
    ui_.reset();
    for (auto& m : meshes_) FreeMesh(m);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    textures_.Clear();
    frame_.Release();
    scene_.Release();
    post_.Release();
}

bool GLRenderer::Init(std::string& error) {
    window_->MakeCurrent();
    const bool gles = window_->gles();
    if (!meshShader_.Build(ShaderSources::kMeshVertex, ShaderSources::kMeshFragment, gles, error) ||
        !skyShader_.Build(ShaderSources::kFullscreenVertex, ShaderSources::kSkyFragment, gles, error) ||
        !blurShader_.Build(ShaderSources::kFullscreenVertex, ShaderSources::kRadialBlurFragment, gles, error))
        return false;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Limited to what the driver offers: 8 asked for with a maximum of 4 gives 4, and a negative
    // count gives 0, which means no multisampling.
    options_.msaaSamples = std::clamp(options_.msaaSamples, 0, static_cast<int>(maxSamples));
    // The fullscreen passes use no vertex attributes, but a core profile still wants a vertex
    // array bound when drawing.
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);
    textures_.SetContentDirectory(options_.contentDirectory);
    ui_ = std::make_unique<UiPainter>(gles, options_, textures_);
    if (!ui_->Init(error)) return false;
    if (glGetError() != GL_NO_ERROR) {
        error = "OpenGL error while setting up the renderer";
        return false;
    }
    return true;
}

void GLRenderer::FreeMesh(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m = GpuMesh{};
}

// Returns the GPU copy of a mesh, uploading it on first use or when the library's version has
// changed; null when there is nothing to draw. A later call may resize meshes_, so the pointer
// should not be kept past one.
const GLRenderer::GpuMesh* GLRenderer::Mesh(MeshLibrary& library, uint32_t id) {
    const MeshData* data = library.Get(id);
    if (!data || data->indices.empty()) return nullptr;
    if (id >= meshes_.size()) meshes_.resize(id + 1);
    GpuMesh& m = meshes_[id];
    const uint32_t version = library.version(id);
    // The vao test matters for a fresh slot, whose default version could equal the library's.
    if (m.vao && m.version == version) return &m;
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->vertices.size() * sizeof(MeshData::Vertex)),
                 data->vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound at this point; DrawRange then
    // needs only the vertex array to find the indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->indices.size() * sizeof(uint32_t)),
                 data->indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshData::Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshData::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshData::Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshData::Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshData::Vertex, uv)));
    // Slots 4 to 7 take the model matrix and 8 the colour, advancing once per instance. Their
    // pointers are set in DrawRange, since the offset differs with each draw.
    for (GLuint a = 4; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(data->indices.size());
    m.version = version;
    m.boundsCenter = data->boundsCenter;
    m.boundsRadius = data->boundsRadius;
    m.parts = data->parts;
    return &m;
}

void GLRenderer::Render(RenderSystem& system) {
    stats_ = {};
    // Done before the size test, so released meshes are freed even while the window is minimised.
    for (uint32_t id : system.meshes().TakeReleased())
        if (id < meshes_.size()) FreeMesh(meshes_[id]);

    int w = 0, h = 0;
    window_->GetDrawableSize(w, h);
    if (w <= 0 || h <= 0) return;  // minimised
    if (w != width_ || h != height_) {
        width_ = w;
        height_ = h;
        Screen::SetSize(w, h);
    }
    // With multisampling the scene has its own depth buffer and the frame
    // only receives the resolved picture and the UI: it needs none.
    const bool singleSampled = options_.msaaSamples == 0;
    if (!frame_.Ensure(w, h, 0, singleSampled)) {
        Debug::LogError("the frame buffer cannot be created");
        return;
    }

    Camera* camera = system.activeCamera();
    RadialBlur* blur = camera ? camera->GetComponent<RadialBlur>() : nullptr;
    const bool blurring = blur && blur->enabled() && blur->strength > 0.0f;
    // The scene goes to frame_ unless it is to be blurred: the blur cannot sample the texture it
    // is drawing into, so the scene then goes to post_ first.
    RenderTarget* sceneTarget = &frame_;
    if (blurring) {
        post_.Ensure(w, h, 0, singleSampled);
        sceneTarget = &post_;
    }
    const double sceneFrom = ThreadCpuMilliseconds();
    if (options_.msaaSamples > 0) {
        scene_.Ensure(w, h, options_.msaaSamples, true);
        DrawScene(system, scene_);
        scene_.BlitTo(sceneTarget->framebuffer(), w, h);
    } else {
        DrawScene(system, *sceneTarget);
    }
    if (blurring) ApplyBlur(system, post_);

    const double uiFrom = ThreadCpuMilliseconds();
    stats_.sceneCpuMilliseconds = uiFrom - sceneFrom;
    frame_.Bind();
    ui_->Draw(w, h);
    stats_.prepareMilliseconds += ui_->prepareMilliseconds();
    glBindVertexArray(0);
    stats_.uiCpuMilliseconds = ThreadCpuMilliseconds() - uiFrom;
    // Set before Present, which does nothing until a frame exists.
    rendered_ = true;
    if (options_.present) Present();
}

void GLRenderer::Present() {
    if (!rendered_) return;
    const double from = ThreadCpuMilliseconds();
    frame_.BlitTo(0, width_, height_);
    window_->SwapBuffers();
    stats_.presentCpuMilliseconds = ThreadCpuMilliseconds() - from;
}

void GLRenderer::DrawScene(RenderSystem& system, RenderTarget& target) {
    target.Bind();
    // glClear obeys the depth mask, so writing has to be on or the old depths would stay.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    Camera* camera = system.activeCamera();
    if (!camera) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const RenderSettings& settings = system.settings();
    const float aspect = static_cast<float>(target.width()) / static_cast<float>(target.height());
    const glm::mat4 view = camera->worldToCameraMatrix();
    // The sky, the mesh shader and the culling share this one matrix, so culling tests against the
    // same view volume that is drawn.
    const glm::mat4 viewProjection = camera->projectionMatrix(aspect) * view;
    const Color& bg = camera->backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera->clearFlags == CameraClearFlags::Skybox) DrawSky(viewProjection, settings);

    meshShader_.Use();
    glUniformMatrix4fv(meshShader_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    const Vector3 eye = camera->transform->position();
    glUniform3f(meshShader_.Uniform("uCameraPosition"), eye.x, eye.y, eye.z);
    Light* light = system.activeLight();
    // Without a light the colour sent is zero, and down merely serves as a valid direction. A
    // negative intensity also becomes zero.
    const Vector3 dir = light ? light->direction() : Vec3::down;
    const Color lc = light ? light->color : Color::black();
    const float li = light ? std::max(light->intensity, 0.0f) : 0.0f;
    glUniform3f(meshShader_.Uniform("uLightDirection"), dir.x, dir.y, dir.z);
    glUniform3f(meshShader_.Uniform("uLightColor"), lc.r * li, lc.g * li, lc.b * li);
    glUniform3f(meshShader_.Uniform("uAmbient"), settings.ambientLight.r, settings.ambientLight.g,
                settings.ambientLight.b);
    // 0 means no fog, so the enum is shifted by one: its value 0 is sent as 1.
    const float fogMode = settings.fog ? 1.0f + static_cast<float>(settings.fogMode) : 0.0f;
    glUniform4f(meshShader_.Uniform("uFog"), fogMode, settings.fogStartDistance, settings.fogEndDistance,
                settings.fogDensity);
    glUniform3f(meshShader_.Uniform("uFogColor"), settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
    glUniform1i(meshShader_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);

    // This is wall-clock time and includes mesh uploads, unlike the thread CPU times taken in
    // Render.
    const auto start = std::chrono::steady_clock::now();
    Collect(system, viewProjection, view);
    stats_.prepareMilliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // see MeshData: fronts run clockwise in this left-handed world
    DrawBatches();
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

void GLRenderer::DrawSky(const glm::mat4& viewProjection, const RenderSettings& s) {
    skyShader_.Use();
    const glm::mat4 inverse = glm::inverse(viewProjection);
    glUniformMatrix4fv(skyShader_.Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3f(skyShader_.Uniform("uTop"), s.skyTopColor.r, s.skyTopColor.g, s.skyTopColor.b);
    glUniform3f(skyShader_.Uniform("uHorizon"), s.skyHorizonColor.r, s.skyHorizonColor.g, s.skyHorizonColor.b);
    glUniform3f(skyShader_.Uniform("uBottom"), s.skyBottomColor.r, s.skyBottomColor.g, s.skyBottomColor.b);
    // Depth is neither tested nor written, so the cleared depth stays and the meshes drawn
    // afterwards cover the sky.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void GLRenderer::Add(const Piece& piece, const Vector3& boundsCenter, const glm::mat4& model, const Color& color,
                     bool transparent, const glm::mat4& view) {
    if (transparent) {
        const glm::vec4 centre = model * glm::vec4(boundsCenter, 1);
        // Depth is the camera-space z of the bounds centre, which DrawBatches sorts by.
        // Transparent pieces do not go into batches, because their drawing order decides the
        // picture.
        transparent_.push_back({piece, {model, Vec(color)}, (view * centre).z});
        return;
    }
    // batches_.size() is the index a new piece will have: with two batches present, a third piece
    // gets 2. A known piece keeps its old index and the size is ignored.
    auto [it, inserted] = batchIndex_.try_emplace(piece, batches_.size());
    if (inserted) {
        batches_.push_back({piece, {}, 0});
        batches_.back().instances.reserve(kBatchInstancesReserved);
    }
    batches_[it->second].instances.push_back({model, Vec(color)});
}

void GLRenderer::Collect(RenderSystem& system, const glm::mat4& viewProjection, const glm::mat4& view) {
    // Batches and their index outlive the frame; only the instances are cleared, so their memory
    // is reused and batchIndex_ stays right.
    for (auto& b : batches_) b.instances.clear();
    runs_.clear();
    transparent_.clear();
    const Planes planes = FrustumPlanes(viewProjection);
    MeshLibrary& library = system.meshes();
    auto consider = [&](uint32_t id, const Transform& t, const Material& material) {
        const GpuMesh* gpu = Mesh(library, id);
        if (!gpu) return;
        const glm::mat4 model = TransformMatrix::LocalToWorld(t);
        const float scale = MaxScale(model);
        const glm::vec3 centre = glm::vec3(model * glm::vec4(gpu->boundsCenter, 1));
        // The radius grows with the object: 2 at scale 3 is tested as 6. The culled count covers
        // whole objects, not the parts below.
        if (!SphereVisible(planes, centre, gpu->boundsRadius * scale)) {
            ++stats_.culled;
            return;
        }
        const GLuint texture = material.texture.empty() ? textures_.White() : textures_.Get(material.texture);
        const bool transparent = material.transparent || material.color.a < 1.0f;
        if (gpu->parts.empty()) {
            // Part 0 stands for the whole mesh, so real parts are numbered from 1.
            Add({id, 0, texture}, gpu->boundsCenter, model, material.color, transparent, view);
            return;
        }
        // Opaque parts that lie next to each other in the index buffer (a
        // row of terrain chunks) go out as one draw.
        std::size_t open = SIZE_MAX;
        for (std::size_t i = 0; i < gpu->parts.size(); ++i) {
            const MeshData::Part& part = gpu->parts[i];
            const glm::vec3 partCentre = glm::vec3(model * glm::vec4(part.boundsCenter, 1));
            if (!SphereVisible(planes, partCentre, part.boundsRadius * scale)) {
                open = SIZE_MAX;
                continue;
            }
            if (transparent) {
                Add({id, static_cast<uint32_t>(i + 1), texture}, part.boundsCenter, model, material.color, true, view);
            } else if (open != SIZE_MAX && runs_[open].firstIndex + runs_[open].indexCount == part.firstIndex) {
                // With 600 indices each, parts starting at 0, 600 and 1200 merge into one run of
                // 1800. If the middle one is hidden, two runs of 600 remain.
                runs_[open].indexCount += part.indexCount;
            } else {
                // An index and not a pointer, since push_back may move the runs.
                open = runs_.size();
                runs_.push_back({id, texture, {model, Vec(material.color)}, part.firstIndex, part.indexCount, 0});
            }
        }
    };
    for (MeshRenderer* r : system.registry().meshRenderers) consider(r->MeshId(library), *r->transform, r->material);
    for (TerrainRenderer* t : system.registry().terrains) consider(t->MeshId(library), *t->transform, t->material);
}

// Packs the instances into staging_ as batches, then runs, then transparent pieces, noting where
// each begins. The draws find their data by those offsets, so nothing may be reordered once it has
// been copied.
void GLRenderer::DrawBatches() {
    staging_.clear();
    for (auto& b : batches_) {
        b.offset = staging_.size();
        staging_.insert(staging_.end(), b.instances.begin(), b.instances.end());
    }
    for (auto& r : runs_) {
        r.offset = staging_.size();
        staging_.push_back(r.instance);
    }
    // Farthest first, so nearer surfaces blend over those behind: depths 3, 10, 7 become 10, 7, 3.
    // The sort has to precede the copy, as the draws index both lists alike.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Transparent& a, const Transparent& b) { return a.depth > b.depth; });
    const std::size_t transparentOffset = staging_.size();
    for (const auto& t : transparent_) staging_.push_back(t.instance);
    if (staging_.empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const std::size_t bytes = staging_.size() * sizeof(Instance);
    // Grows at least twofold, to avoid growing a little each frame: with room for 1000 bytes, a
    // need of 1200 gives 2000 and a need of 2500 gives 2500.
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    // Orphaning: the driver hands out fresh storage instead of waiting for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), staging_.data());

    // Batches kept from earlier frames can be empty now.
    for (const auto& b : batches_)
        if (!b.instances.empty()) DrawInstances(b.piece, b.offset, b.instances.size());
    for (const auto& r : runs_) DrawRange(r.mesh, r.texture, r.offset, 1, r.firstIndex, static_cast<GLsizei>(r.indexCount));

    if (!transparent_.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent pieces are still tested against the opaque depth but write none, so they do
        // not hide each other.
        glDepthMask(GL_FALSE);
        // Consecutive copies of one mesh still go out as one draw.
        std::size_t i = 0;
        while (i < transparent_.size()) {
            std::size_t j = i + 1;
            while (j < transparent_.size() && transparent_[j].piece == transparent_[i].piece) ++j;
            // Pieces A, A, B, A go out as three draws of 2, 1 and 1; joining the last A to the
            // first two would break the depth order.
            DrawInstances(transparent_[i].piece, transparentOffset + i, j - i);
            i = j;
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

void GLRenderer::DrawInstances(const Piece& piece, std::size_t offset, std::size_t count) {
    const GpuMesh& m = meshes_[piece.mesh];
    if (piece.part == 0) {
        DrawRange(piece.mesh, piece.texture, offset, count, 0, m.indexCount);
        return;
    }
    const MeshData::Part& part = m.parts[piece.part - 1];
    DrawRange(piece.mesh, piece.texture, offset, count, part.firstIndex, static_cast<GLsizei>(part.indexCount));
}

void GLRenderer::DrawRange(uint32_t mesh, GLuint texture, std::size_t offset, std::size_t count,
                           std::size_t firstIndex, GLsizei indexCount) {
    const GpuMesh& m = meshes_[mesh];
    glBindVertexArray(m.vao);
    // glVertexAttribPointer records the buffer bound at that moment, and binding a vertex array
    // does not restore this binding.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizei stride = sizeof(Instance);
    // The draw call takes no first instance, so the attribute pointers themselves start at this
    // one.
    const std::size_t base = offset * sizeof(Instance);
    // A mat4 attribute takes four vec4 slots. Column 2 starts 32 bytes into the instance, which
    // relies on the model matrix being its first member.
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + column * sizeof(glm::vec4)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glBindTexture(GL_TEXTURE_2D, texture);
    // The start is given in bytes: index 600 is byte 2400.
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(firstIndex * sizeof(uint32_t)), static_cast<GLsizei>(count));
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(count);
    // Widened before multiplying, so a large product does not overflow 32 bits.
    stats_.vertices += static_cast<int64_t>(indexCount) * static_cast<int64_t>(count);
}

// Needs an active camera with a RadialBlur, which Render has checked. source must not be frame_,
// the target drawn into.
void GLRenderer::ApplyBlur(RenderSystem& system, RenderTarget& source) {
    RadialBlur* blur = system.activeCamera()->GetComponent<RadialBlur>();
    frame_.Bind();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    blurShader_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source.colorTexture());
    glUniform1i(blurShader_.Uniform("uScene"), 0);
    glUniform2f(blurShader_.Uniform("uCenter"), blur->center.x, blur->center.y);
    glUniform1f(blurShader_.Uniform("uStrength"), Mathf::Clamp01(blur->strength));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

bool GLRenderer::ReadPixels(PixelImage& out) {
    if (!rendered_ || width_ <= 0 || height_ <= 0) return false;
    window_->MakeCurrent();
    PixelImage image;
    image.width = width_;
    image.height = height_;
    image.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.framebuffer());
    // No padding between rows, as the row offsets below assume exactly width * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> bottomUp(image.rgba.size());
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    // GL delivers the bottom row first and the image starts at the top: with a height of 3, row 0
    // comes from row 2.
    for (int y = 0; y < height_; ++y)
        std::copy_n(&bottomUp[static_cast<std::size_t>(height_ - 1 - y) * row], row, &image.rgba[static_cast<std::size_t>(y) * row]);
    out = std::move(image);
    return true;
}

// Saves what frame_ holds from the last render, so the picture need not have been presented.
bool GLRenderer::SaveScreenshot(const std::string& path) {
    PixelImage image;
    if (!ReadPixels(image)) {
        Debug::LogError("screenshot '" + path + "' not saved: nothing has been rendered yet");
        return false;
    }
    std::string error;
    if (!PngWriter::Write(path, image, false, &error)) {
        Debug::LogError("screenshot not saved: " + error);
        return false;
    }
    return true;
}

/*
 * Draws the 3D part of a frame with instancing. BeginFrame turns the scene's renderers, lights and
 * particle systems into flat lists and renders the shadow map from them; DrawCamera then reads
 * those lists for each camera, so it has to follow BeginFrame in the same frame. Meshes are
 * culled, grouped into batches of equal mesh and look, and sent through DrawBatches, which the
 * shadow pass uses too. A view is built up as opaque meshes, sky, see-through meshes, lines and
 * particles. The batch storage and stream buffers are shared members that each pass refills, so a
 * pass must finish drawing before the next one starts filling.
 */
#include "platform/backend/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/backend/gl/SceneShaders.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Debug.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

// The shadow map and the mesh texture need units of their own, since both are bound while a mesh
// is drawn. SetLightUniforms passes these numbers to the samplers.
constexpr GLuint kShadowUnit = 0;
constexpr GLuint kTextureUnit = 3;  // the UI painter keeps 1 and 2

bool IsUnlitShader(const std::string& name) {
    // The last test, rfind from position 0, matches only at the start of the name, so it accepts
    // any shader whose name begins with "Particles/".
    return name == "Unlit/Color" || name == "Unlit/Texture" || name == "Sprites/Default" || name == "UI/Default" ||
           name.rfind("Particles/", 0) == 0;
}

// The six planes of a view-projection's frustum, each (a, b, c, d) with inside >= 0.
struct Frustum {
    float planes[6][4];
    // A clip-space point is inside while -w <= x, y, z <= w, so each plane is the matrix's w row
    // plus or minus one other row. For i = 0 that is w + x >= 0, for i = 1 it is w - x >= 0; i =
    // 2..5 do the same for y and z. The planes are not normalised, as only the sign of the result
    // is used.
    explicit Frustum(const Matrix4x4& m) {
        for (int i = 0; i < 6; ++i) {
            int row = i / 2;
            float sign = (i % 2) ? -1.0f : 1.0f;
            for (int c = 0; c < 4; ++c) planes[i][c] = m(3, c) + sign * m(row, c);
        }
    }
    // For each plane only the box corner furthest along its normal is tested: if even that one is
    // outside, the whole box is. The test errs towards true: a box near a frustum edge can pass
    // although it is not visible, but a visible one is not dropped.
    bool Overlaps(const Vector3& lo, const Vector3& hi) const {
        for (const auto& p : planes) {
            float x = p[0] > 0 ? hi.x : lo.x, y = p[1] > 0 ? hi.y : lo.y, z = p[2] > 0 ? hi.z : lo.z;
            if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0) return false;
        }
        return true;
    }
};

// Finds the axis-aligned box around a transformed box without visiting its eight corners: the
// centre is transformed, and the half sizes go through the absolute values of the matrix. Half
// sizes (1, 2, 3) turned 90 degrees about z become (2, 1, 3). Without the absolute values a
// negative matrix entry would shrink the box, and visible things would be culled.
void WorldBox(const Matrix4x4& m, const Vector3& lo, const Vector3& hi, Vector3& outLo, Vector3& outHi) {
    Vector3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
    Vector3 wc = m.MultiplyPoint3x4(c);
    Vector3 we;
    for (int r = 0; r < 3; ++r) we[r] = std::fabs(m(r, 0)) * e.x + std::fabs(m(r, 1)) * e.y + std::fabs(m(r, 2)) * e.z;
    outLo = wc - we;
    outHi = wc + we;
}

void Put(float* out, const Color& c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// Uploads `bytes` into a stream buffer, growing it when needed. Re-specifying the storage each
// time lets the driver keep drawing from the old contents without a stall.
void Stream(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(target, buffer);
    // Growth at least doubles, so a slowly rising load does not raise the size each frame: from
    // 1000 bytes, a need of 1200 gives 2000, while a need of 5000 gives 5000. `capacity` belongs
    // to this one buffer and must be kept between calls.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

// Needs the GL context still current. Names that are still 0, after an Init that failed early, are
// ignored by the delete calls.
SceneRenderer::~SceneRenderer() {
    GLuint buffers[] = {instanceBuffer_, quadBuffer_, particleBuffer_, lineBuffer_};
    glDeleteBuffers(4, buffers);
    GLuint arrays[] = {quadVao_, lineVao_, skyVao_};
    glDeleteVertexArrays(3, arrays);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
}

// Turns the bits of `v` into the defines of one shader variant. Features that depend on lighting
// are left out of unlit variants: kUnlit with kTextured and kGlossy yields UNLIT, TEXTURED and
// WITH_UV, but neither GLOSSY nor WITH_EXTRA. On failure the slot in meshPrograms_ stays empty and
// `error` has the log.
bool SceneRenderer::BuildMeshProgram(int v, std::string& error) {
    bool lit = !(v & kUnlit);
    std::string defines =
        std::string(v & kUnlit ? "#define UNLIT\n" : "") + (v & kSmooth ? "#define SMOOTH\n" : "") +
        (v & kVertexColors ? "#define VERTEX_COLORS\n" : "") + (v & kTextured ? "#define TEXTURED\n" : "") +
        (lit && (v & kGlossy) ? "#define GLOSSY\n" : "") + (v & kEmissive ? "#define EMISSIVE\n" : "") +
        (lit && (v & kSmooth) ? "#define WITH_NORMAL\n" : "") + (v & kTextured ? "#define WITH_UV\n" : "") +
        ((lit && (v & kGlossy)) || (v & kEmissive) ? "#define WITH_EXTRA\n" : "") +
        (lit ? "#define WITH_SHADOW\n" : "");
    auto program = std::make_unique<GlProgram>();
    if (!program->Build(shaders::kMeshVertex, shaders::kMeshFragment, defines, error)) return false;
    meshPrograms_[v] = std::move(program);
    return true;
}

bool SceneRenderer::Init(std::string& error) {
    // The plain variant now, so a driver that cannot build it says so at the start; the others
    // when first drawn (most of the 64 never are).
    if (!BuildMeshProgram(0, error)) return false;
    // Unlike the mesh variants these have no fallback, so a failure in one of them fails Init.
    if (!depthProgram_.Build(shaders::kMeshVertex, shaders::kDepthFragment, "#define DEPTH_ONLY\n", error) ||
        !particleAlpha_.Build(shaders::kParticleVertex, shaders::kParticleFragment, "", error) ||
        !particleAdditive_.Build(shaders::kParticleVertex, shaders::kParticleFragment, "#define ADDITIVE", error) ||
        !lineProgram_.Build(shaders::kLineVertex, shaders::kLineFragment, "", error) ||
        !skyProgram_.Build(shaders::kSkyVertex, shaders::kSkyFragment, "", error))
        return false;
    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &particleBuffer_);
    glGenBuffers(1, &lineBuffer_);

    // The four corners are in triangle-strip order. The particle quads and the sky share this
    // buffer through separate vertex arrays, because only the particles add per-instance
    // attributes.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadBuffer_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // The vertex array remembers the buffer's name, not its storage, so these pointers can be set
    // while the buffer is still empty and stay valid when Stream reallocates it.
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    // A particle is eight floats: attribute 1 reads the first four (position and size) and
    // attribute 2 the next four, from byte 16 (colour). The divisor of 1 moves them on once per
    // quad rather than once per corner. DrawParticles must write the same layout.
    for (GLuint a = 1; a <= 2; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              reinterpret_cast<void*>((a - 1) * 4 * sizeof(float)));
        glVertexAttribDivisor(a, 1);
    }

    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    glGenVertexArrays(1, &lineVao_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    glEnableVertexAttribArray(0);
    // A line vertex is seven floats, three of position and four of colour, as DrawLines writes
    // them.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    // Unbound so that later attribute calls cannot change the line vertex array by accident.
    glBindVertexArray(0);
    return true;
}

// Returns the program for a variant, building it on first use. A variant that failed is marked in
// failedVariants_, so it is neither compiled nor logged again, and variant 0 stands in for it;
// Init guarantees that one exists. The mask keeps the index inside the table, which relies on
// kVariants being a power of two.
GlProgram& SceneRenderer::MeshProgram(int variant) {
    int v = variant & (kVariants - 1);
    uint64_t bit = uint64_t{1} << v;
    if (!meshPrograms_[v] && !(failedVariants_ & bit)) {
        std::string error;
        if (!BuildMeshProgram(v, error)) {
            failedVariants_ |= bit;  // told once, then drawn plain
            Debug::LogError("the renderer cannot build a mesh shader variant; drawing it plain: " + error);
        }
    }
    return meshPrograms_[v] ? *meshPrograms_[v] : *meshPrograms_[0];
}

void SceneRenderer::BeginFrame(RenderSystem& system, const Camera* shadowCamera, int frame, RenderStats& stats) {
    // Gathering comes first, as the shadow pass needs both the item list and the light picked
    // there.
    Gather(system, frame);
    // Cleared each frame, so that a map from an earlier frame is not applied when this frame draws
    // none. DrawShadowMap sets it again once the map is filled.
    shadowReady_ = false;
    if (shadowCamera && light_ && light_->shadows && environment.shadowStrength > 0) {
        PassTimer timed(stats, RenderPass::Shadow);
        DrawShadowMap(*shadowCamera, *light_, stats);
    }
    // Cleaning runs on every 120th frame only, and after Gather, so the meshes of this frame have
    // already been requested under the current frame number.
    if (frame % 120 == 0) {
        meshes_.Collect(frame);
        textures_.Collect();
    }
}

// Rebuilds the frame's flat lists from the live components. The items hold pointers into the mesh
// cache and the emitters and lines point at components, so the lists are good for this frame only.
// Nothing is culled here, because each camera and the light have their own volume and layers.
void SceneRenderer::Gather(RenderSystem& system, int frame) {
    items_.clear();
    emitters_.clear();
    lines_.clear();
    GatherLights(system);
    RenderSettings* settings = system.renderSettings();
    settings_ = settings ? settings->material.get() : nullptr;
    // Stands in for renderers without a material; static, so it is built once.
    static const Material kDefaultMaterial;
    for (Renderer* r : system.renderers()) {
        if (auto* line = dynamic_cast<LineRenderer*>(r)) {
            // A single point makes no segment. DrawLines relies on at least two when it divides by
            // the segment count.
            if (line->positionCount() >= 2) lines_.push_back({line, r->gameObject()->layer()});
            continue;
        }
        auto* meshRenderer = dynamic_cast<MeshRenderer*>(r);
        const MeshFilter* filter = meshRenderer ? meshRenderer->GetComponent<MeshFilter>() : nullptr;
        if (!filter || !filter->sharedMesh) continue;
        const GlMesh* mesh = meshes_.Get(filter->sharedMesh, frame);
        if (!mesh) continue;
        std::shared_ptr<Material> shared = r->sharedMaterial();
        const Material& material = shared ? *shared : kDefaultMaterial;
        const Transform* t = r->transform();
        Matrix4x4 model = Matrix4x4::TRS(t->position(), t->rotation(), t->lossyScale());
        Item item{};
        item.mesh = mesh;
        std::copy(model.m, model.m + 16, item.data.model);
        Color color = material.HasProperty(Material::kColorProperty) ? material.color() : Color::white();
        Put(item.data.color, color);
        Color emission = material.IsKeywordEnabled("_EMISSION") ? material.GetColor("_EmissionColor") : Color::black();
        // The alpha of the emission colour has no use of its own, so it carries the glossiness to
        // the shader and saves an instance attribute.
        emission.a = std::clamp(material.GetFloat("_Glossiness"), 0.0f, 1.0f);
        Put(item.data.emission, emission);
        WorldBox(model, mesh->boundsMin, mesh->boundsMax, item.boundsMin, item.boundsMax);
        item.layer = r->gameObject()->layer();
        // Asked for with repeat, so that tiling above 1 repeats the picture instead of stretching
        // its edge. No picture gives 0, which also leaves kTextured out of the variant.
        item.texture = textures_.Get(material.mainTexture(), true);
        item.tiling = material.HasProperty("_Tiling") ? material.GetFloat("_Tiling") : 1.0f;
        // The variant collects the features this item really uses, so plain things get a cheaper
        // shader. It is also part of the batch key: items that differ in colour alone still share
        // a batch, as colour travels per instance.
        item.variant =
            (IsUnlitShader(material.shaderName()) ? kUnlit : 0) | (material.IsKeywordEnabled("_SMOOTH") ? kSmooth : 0) |
            (material.IsKeywordEnabled("_VERTEX_COLORS") ? kVertexColors : 0) | (item.texture ? kTextured : 0) |
            (emission.a > 0 ? kGlossy : 0) | (emission.r > 0 || emission.g > 0 || emission.b > 0 ? kEmissive : 0);
        // Slightly below 1 rather than exactly 1, so rounding in a colour does not send an opaque
        // thing down the blended path. See-through things cast no shadow, since the depth map can
        // only hold full blockers.
        item.transparent = color.a < 0.999f || material.IsKeywordEnabled("_ALPHABLEND_ON");
        item.castShadows = r->castShadows && !item.transparent;
        items_.push_back(item);
    }
    for (const ParticleSystem* ps : system.particleSystems()) {
        if (ps->particleCount() == 0) continue;
        const Renderer* r = ps->GetComponent<Renderer>();
        std::shared_ptr<Material> m = r ? r->sharedMaterial() : nullptr;
        // Either the keyword or the shader name selects additive blending; an emitter without a
        // material is alpha-blended and white.
        bool additive = m && (m->IsKeywordEnabled("_ADDITIVE") || m->shaderName() == "Particles/Additive");
        Color tint = m && m->HasProperty(Material::kColorProperty) ? m->color() : Color::white();
        emitters_.push_back({ps, ps->transform()->position(), ps->gameObject()->layer(), additive, tint});
    }
}

// Points the mesh's vertex array at one batch's slice of the shared instance buffer. The instanced
// draw call has no parameter for a first instance, so the slice is chosen by the byte offset of
// the attributes, and this has to be repeated before each draw.
void SceneRenderer::BindInstances(const GlMesh& mesh, size_t byteOffset) {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Six vec4s at locations 2 to 7: four for the model matrix, then colour and emission. They fit
    // between the mesh's own attributes 1 and 8, and their order must match the fields of
    // Instance.
    for (GLuint i = 0; i < 6; ++i) {
        GLuint location = 2 + i;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(byteOffset + i * 4 * sizeof(float)));
        glVertexAttribDivisor(location, 1);
    }
}

// Leaves the shadow framebuffer bound, so the caller has to restore its own. The texture is
// allocated again only when the clamped size changes, which is how a new shadowMapSize takes
// effect.
bool SceneRenderer::EnsureShadowTarget() {
    int size = std::clamp(environment.shadowMapSize, 256, 4096);
    if (shadowTexture_ && shadowSize_ == size) {
        // Bound every frame: only the first frame's pass would otherwise land in the map, and
        // later ones in whatever target the frame is drawn into.
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
        return true;
    }
    if (!shadowTexture_) {
        glGenTextures(1, &shadowTexture_);
        glGenFramebuffers(1, &shadowFramebuffer_);
    }
    shadowSize_ = size;
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // There is only level 0, so the filter must not ask for mipmaps. Linear filtering of a depth
    // texture depends on the compare mode set below: in GLES 3.0 the texture would be incomplete
    // without it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // The framebuffer has depth but no colour attachment, so drawing and reading of colour are
    // switched off.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void SceneRenderer::DrawShadowMap(const Camera& camera, const Light& light, RenderStats& stats) {
    // The target bound now may be the scaled world's or the caller's own, so it is asked for
    // rather than assumed.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    if (!EnsureShadowTarget()) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        return;
    }
    // Fit the light's box around the part of the camera's view that gets shadows.
    Matrix4x4 lightView = Matrix4x4::Rotate(light.transform()->rotation()).inverse();
    // With the default shadow distance of 90, a camera that sees to 500 has its shadows fitted to
    // the first 90. A shorter range spreads the same texels over less ground and gives finer
    // shadows.
    float nearZ = camera.nearClipPlane, farZ = std::min(camera.farClipPlane, environment.shadowDistance);
    // Started inside out, so the first corner replaces both ends.
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of `corner` choose the view's corner: 5 (binary 101) is x = 1, y = 0 at the far
        // distance.
        Vector3 v{static_cast<float>(corner & 1), static_cast<float>((corner >> 1) & 1), corner & 4 ? farZ : nearZ};
        Vector3 p = lightView.MultiplyPoint3x4(camera.ViewportToWorldPoint(v));
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], p[a]);
            hi[a] = std::max(hi[a], p[a]);
        }
    }
    // Whole shadow-map texels, so edges do not crawl as the camera moves.
    float texel = std::max(hi.x - lo.x, hi.y - lo.y) / static_cast<float>(shadowSize_);
    // Example with a texel of 0.05: a low edge of 1.23 goes down to 1.20 and a high edge of 4.61
    // up to 4.65, so the box only grows. The check avoids dividing by zero for a view of no
    // extent.
    if (texel > 0) {
        for (int a = 0; a < 2; ++a) {
            lo[a] = std::floor(lo[a] / texel) * texel;
            hi[a] = std::ceil(hi[a] / texel) * texel;
        }
    }
    constexpr float kCasterReach = 150.0f;  // tall things behind the view still cast into it
    lightViewProjection_ = Matrix4x4::Orthographic(lo.x, hi.x, lo.y, hi.y, lo.z - kCasterReach, hi.z) * lightView;

    // Only what falls inside the light's box can shade the view.
    Frustum lightBox(lightViewProjection_);
    // Only the first `used` entries of batches_ belong to this pass. Older entries are overwritten
    // in place, which keeps the memory of their instance lists from pass to pass.
    size_t used = 0;
    batchIndex_.clear();
    for (const Item& item : items_)
        if (item.castShadows && camera.DrawsLayer(item.layer) && lightBox.Overlaps(item.boundsMin, item.boundsMax)) {
            // Depth does not depend on the material, so the mesh alone is the key, and things of
            // different looks share one draw here.
            uint64_t key = reinterpret_cast<uintptr_t>(item.mesh);
            auto [it, added] = batchIndex_.try_emplace(key, used);
            if (added) {
                if (used == batches_.size()) batches_.emplace_back();
                Batch& b = batches_[used++];
                b.mesh = item.mesh;
                b.texture = 0;
                b.tiling = 1;
                b.variant = 0;
                b.transparent = false;
                b.instances.clear();
            }
            batches_[it->second].instances.push_back(item.data);
        }
    // Pointers are taken only now that batches_ has stopped growing, so no growth can move the
    // entries behind them.
    std::vector<Batch*> list;
    for (size_t i = 0; i < used; ++i) list.push_back(&batches_[i]);

    // The viewport is not put back afterwards, as DrawCamera sets its own.
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Pushes the stored depth slightly away from the light, more on steep slopes, so a lit surface
    // does not shade itself through rounding.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    depthProgram_.Use();
    glUniformMatrix4fv(depthProgram_.Uniform("uViewProjection"), 1, GL_FALSE, lightViewProjection_.m);
    DrawBatches(list, true, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    shadowReady_ = true;
}

// Draws batches in the given order, so the caller decides on grouping or far-to-near sorting. With
// depthOnly the caller must have its program in use already, and textures and camera counters are
// skipped; otherwise the uniforms of the variants must have been set before.
void SceneRenderer::DrawBatches(std::vector<Batch*>& batches, bool depthOnly, RenderStats& stats) {
    size_t total = 0;
    for (Batch* b : batches) {
        // Offsets count instances, not bytes: batches of 3, 2 and 4 instances start at 0, 3 and 5,
        // and 9 are uploaded.
        b->offset = total;
        total += b->instances.size();
    }
    if (total == 0) return;
    // Every batch's instances go up in one buffer; each draw points into its slice.
    upload_.clear();
    for (Batch* b : batches) upload_.insert(upload_.end(), b->instances.begin(), b->instances.end());
    Stream(GL_ARRAY_BUFFER, instanceBuffer_, instanceCapacity_, upload_.data(), upload_.size() * sizeof(Instance));
    // No variant is -1, so the first batch always selects its program; after that it changes only
    // when the variant does.
    int currentVariant = -1;
    for (Batch* b : batches) {
        if (!depthOnly && b->variant != currentVariant) {
            currentVariant = b->variant;
            glUseProgram(MeshProgram(b->variant).id());
        }
        if (!depthOnly && (b->variant & kTextured)) {
            glActiveTexture(GL_TEXTURE0 + kTextureUnit);
            glBindTexture(GL_TEXTURE_2D, b->texture);
            // Tiling is a uniform, not instance data, which is why it is part of what separates
            // textured batches. If the plain program stands in, the location is -1 and GL ignores
            // the call.
            glUniform1f(MeshProgram(b->variant).Uniform("uTiling"), b->tiling);
        }
        BindInstances(*b->mesh, b->offset * sizeof(Instance));
        {
            DrawCall counted(stats);
            glDrawElementsInstanced(GL_TRIANGLES, b->mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(b->instances.size()));
        }
        stats.triangles += static_cast<long>(b->mesh->indexCount / 3) * static_cast<long>(b->instances.size());
        if (!depthOnly) {
            ++stats.batches;
            stats.meshInstances += static_cast<int>(b->instances.size());
        }
    }
    glBindVertexArray(0);
}

// Collects at most kMaxLights lights and moves the first one that casts shadows to the front,
// because the shadow strength applies to light 0. If none casts, light_ stays null and BeginFrame
// skips the shadow map.
void SceneRenderer::GatherLights(RenderSystem& system) {
    lights_.clear();
    light_ = nullptr;
    for (const Light* l : system.lights()) {
        if (static_cast<int>(lights_.size()) == kMaxLights) break;
        if (!light_ && l->shadows) {
            light_ = l;
            lights_.insert(lights_.begin(), l);
        } else {
            lights_.push_back(l);
        }
    }
    // Without a shadow caster the first light still lights the scene, unshadowed.
}

void SceneRenderer::SetLights(const GlProgram& p) {
    // Zeroed, because the full arrays are uploaded whatever the count and the unused entries
    // should hold defined values.
    float directions[kMaxLights * 3] = {}, colors[kMaxLights * 3] = {};
    int count = static_cast<int>(lights_.size());
    for (int i = 0; i < count; ++i) {
        Vector3 dir = lights_[static_cast<size_t>(i)]->direction();
        Color c = lights_[static_cast<size_t>(i)]->color * lights_[static_cast<size_t>(i)]->intensity;
        for (int a = 0; a < 3; ++a) directions[i * 3 + a] = dir[a];
        colors[i * 3] = c.r;
        colors[i * 3 + 1] = c.g;
        colors[i * 3 + 2] = c.b;
    }
    glUniform1i(p.Uniform("uLightCount"), count);
    glUniform3fv(p.Uniform("uLightDirections"), kMaxLights, directions);
    glUniform3fv(p.Uniform("uLightColors"), kMaxLights, colors);
    // Only the first light is the shadow caster's.
    glUniform1f(p.Uniform("uShadowStrength"), shadowReady_ ? environment.shadowStrength : 0.0f);
}

void SceneRenderer::SetEnvironment(const GlProgram& p, const Camera& camera) {
    EnvironmentLook look = Look(camera);
    glUniform3f(p.Uniform("uSkyAmbient"), look.skyAmbient.r, look.skyAmbient.g, look.skyAmbient.b);
    glUniform3f(p.Uniform("uGroundAmbient"), look.groundAmbient.r, look.groundAmbient.g, look.groundAmbient.b);
    glUniform3f(p.Uniform("uFogColor"), look.fog.r, look.fog.g, look.fog.b);
    // Fog that is off is passed as an end of 0, which spares the shaders another uniform.
    glUniform2f(p.Uniform("uFogRange"), look.fogStart, look.fogOn ? look.fogEnd : 0.0f);
}

// Uniform values belong to a program, so this runs once for each variant a camera uses. The
// program has to be current first, as the glUniform calls write to whichever one is in use.
void SceneRenderer::SetLightUniforms(const GlProgram& p, const Camera& camera, const Matrix4x4& viewProjection) {
    glUseProgram(p.id());
    glUniformMatrix4fv(p.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
    glUniformMatrix4fv(p.Uniform("uLightViewProjection"), 1, GL_FALSE, lightViewProjection_.m);
    SetLights(p);
    SetEnvironment(p, camera);
    Vector3 eye = camera.transform()->position();
    glUniform3f(p.Uniform("uCameraPosition"), eye.x, eye.y, eye.z);
    glUniform1i(p.Uniform("uShadowMap"), static_cast<GLint>(kShadowUnit));
    glUniform1i(p.Uniform("uTexture"), static_cast<GLint>(kTextureUnit));
}

// Draws one camera's view into a rectangle of the bound framebuffer, using the lists and shadow
// map of BeginFrame. A rectangle that rounds to nothing is skipped. On return depth writes are on
// and blending and culling are off.
void SceneRenderer::DrawCamera(const Camera& camera, const Rect& viewport, RenderStats& stats) {
    GLint x = static_cast<GLint>(std::lround(viewport.x)), y = static_cast<GLint>(std::lround(viewport.y));
    GLsizei w = static_cast<GLsizei>(std::lround(viewport.width)),
            h = static_cast<GLsizei>(std::lround(viewport.height));
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    // glClear ignores the viewport, so the scissor box is what keeps one camera's clear from
    // wiping the rest of the target.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    bool sky = camera.clearFlags == CameraClearFlags::Skybox && !LooksBelowTheHorizon(viewProjection);
    // Stays 0 for the remaining clear mode, so such a camera draws over the colour and depth that
    // are already there.
    GLbitfield clear = 0;
    if (camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor) {
        // A Skybox camera that sees no sky above the horizon sees only the horizon's colour.
        EnvironmentLook look = Look(camera);
        Color c = camera.clearFlags == CameraClearFlags::Skybox && !sky ? look.horizon : look.zenith;
        glClearColor(c.r, c.g, c.b, 1.0f);
        clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        clear = GL_DEPTH_BUFFER_BIT;
    }
    if (clear) glClear(clear);
    glDisable(GL_SCISSOR_TEST);

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal rather than less, so the sky can pass at the far plane where the depth is
    // still the cleared value.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Triangles that run clockwise on screen count as front faces, the reverse of GL's default;
    // with the default, culling would remove the visible sides.
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowReady_ ? shadowTexture_ : 0);
    DrawMeshes(camera, viewProjection, sky, stats);
    // Line ribbons and particle quads are built facing the camera with no care for their winding,
    // so culling could drop them.
    glDisable(GL_CULL_FACE);
    {
        PassTimer timed(stats, RenderPass::Lines);
        DrawLines(camera, viewProjection, stats);
    }
    {
        PassTimer timed(stats, RenderPass::Particles);
        DrawParticles(camera, viewProjection, stats);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Whether every view ray points level or down. The rays' directions are affine over the screen
// (far-plane point minus near-plane point), so the four corners decide; the sky's gradient starts
// at the horizon, so such a view's sky is all the horizon's colour.
bool SceneRenderer::LooksBelowTheHorizon(const Matrix4x4& viewProjection) {
    Matrix4x4 inverse = viewProjection.inverse();
    // The two bits of `corner` give the signs: 2 is x = -1, y = 1, the top left. One corner ray
    // that rises is enough to need the sky; a level one does not count.
    for (int corner = 0; corner < 4; ++corner) {
        float x = corner & 1 ? 1.0f : -1.0f, y = corner & 2 ? 1.0f : -1.0f;
        Vector3 nearPoint = inverse.MultiplyPoint({x, y, -1}), farPoint = inverse.MultiplyPoint({x, y, 1});
        if (farPoint.y - nearPoint.y > 0) return false;
    }
    return true;
}

// Fills what the opaque meshes left open, so it is called after them and before see-through ones,
// which have to blend over it. It changes culling and depth writes and puts both back for the
// meshes that follow.
void SceneRenderer::DrawSky(const Camera& camera, const Matrix4x4& viewProjection, RenderStats& stats) {
    EnvironmentLook look = Look(camera);
    const Color &zenith = look.zenith, &horizon = look.horizon;
    // Where nothing opaque was drawn the depth is still the cleared far plane, which the sky's
    // quad meets.
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    skyProgram_.Use();
    glUniformMatrix4fv(skyProgram_.Uniform("uInverseViewProjection"), 1, GL_FALSE, viewProjection.inverse().m);
    glUniform3f(skyProgram_.Uniform("uZenith"), zenith.r, zenith.g, zenith.b);
    glUniform3f(skyProgram_.Uniform("uHorizon"), horizon.r, horizon.g, horizon.b);
    glBindVertexArray(skyVao_);
    {
        DrawCall counted(stats);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    // See-through meshes come next in DrawMeshes and expect culling to be on.
    glEnable(GL_CULL_FACE);
}

// Culls the items for this camera, groups them into batches and draws opaque ones, the sky and
// see-through ones in that order. The grouping is redone per camera, because visibility and
// distance depend on it.
void SceneRenderer::DrawMeshes(const Camera& camera, const Matrix4x4& viewProjection, bool sky, RenderStats& stats) {
    Frustum frustum(viewProjection);
    Vector3 eye = camera.transform()->position();
    size_t used = 0;
    batchIndex_.clear();
    for (const Item& item : items_) {
        if (!camera.DrawsLayer(item.layer) || !frustum.Overlaps(item.boundsMin, item.boundsMax)) continue;
        size_t index = used;
        bool added;
        if (item.texture) {
            // Few things carry a picture (the ground): a search among them is enough.
            added = true;
            for (size_t i = 0; i < used && added; ++i) {
                const Batch& b = batches_[i];
                if (b.mesh == item.mesh && b.texture == item.texture && b.tiling == item.tiling &&
                    b.variant == item.variant && b.transparent == item.transparent) {
                    index = i;
                    added = false;
                }
            }
        } else {
            // The key packs mesh, variant and transparency: address 4096 with variant 5,
            // see-through, gives 4096 * 32 + 10 + 1 = 131083. Variants below 64 keep the low part
            // at 127 or less, while two meshes lie further apart than that once multiplied, so
            // keys do not clash. Texture and tiling can be left out, as untextured items have no
            // use for them.
            uint64_t key = reinterpret_cast<uintptr_t>(item.mesh) * 32 + static_cast<uint64_t>(item.variant) * 2 +
                           item.transparent;
            auto [it, fresh] = batchIndex_.try_emplace(key, used);
            index = it->second;
            added = fresh;
        }
        if (added) {
            if (used == batches_.size()) batches_.emplace_back();
            Batch& b = batches_[used++];
            b.mesh = item.mesh;
            b.texture = item.texture;
            b.tiling = item.tiling;
            b.variant = item.variant;
            b.transparent = item.transparent;
            b.instances.clear();
            // Taken from the item that opens the batch and used only for sorting see-through
            // batches; later instances do not change it, so the batch is ordered as one thing.
            b.distance = Vector3::Distance(eye, (item.boundsMin + item.boundsMax) * 0.5f);
        }
        batches_[index].instances.push_back(item.data);
    }
    std::vector<Batch*> opaque, transparent;
    for (size_t i = 0; i < used; ++i) (batches_[i].transparent ? transparent : opaque).push_back(&batches_[i]);
    // Opaque batches grouped by program; see-through ones far to near over them.
    std::sort(opaque.begin(), opaque.end(), [](const Batch* a, const Batch* b) { return a->variant < b->variant; });
    std::sort(transparent.begin(), transparent.end(),
              [](const Batch* a, const Batch* b) { return a->distance > b->distance; });
    // One bit per variant: variants 0 and 5 give 1 + 32 = 33. The shared uniforms are then set
    // once per program instead of once per batch, and before any drawing, as DrawBatches does not
    // set them.
    uint64_t variantsUsed = 0;
    static_assert(kVariants <= 64);
    for (const Batch* b : opaque) variantsUsed |= uint64_t{1} << b->variant;
    for (const Batch* b : transparent) variantsUsed |= uint64_t{1} << b->variant;
    for (int v = 0; v < kVariants; ++v)
        if (variantsUsed & (uint64_t{1} << v)) SetLightUniforms(MeshProgram(v), camera, viewProjection);
    glDisable(GL_BLEND);
    {
        PassTimer timed(stats, RenderPass::Opaque);
        DrawBatches(opaque, false, stats);
    }
    // After the opaque meshes, the depth test rejects the sky wherever something stands in front,
    // so those pixels are not shaded twice.
    if (sky) {
        PassTimer timed(stats, RenderPass::Sky);
        DrawSky(camera, viewProjection, stats);
    }
    if (transparent.empty()) return;
    PassTimer timed(stats, RenderPass::Transparent);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test still hides see-through surfaces behind opaque ones, but they write no depth,
    // or one of them could cut out another drawn after it.
    glDepthMask(GL_FALSE);
    DrawBatches(transparent, false, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::DrawParticles(const Camera& camera, const Matrix4x4& viewProjection, RenderStats& stats) {
    if (emitters_.empty()) return;
    Vector3 eye = camera.transform()->position();
    std::vector<const Emitter*> visible;
    for (const Emitter& e : emitters_)
        if (camera.DrawsLayer(e.layer)) visible.push_back(&e);
    // Whole emitters are sorted by their centres, furthest first; the particles within one keep
    // the order their system gives them.
    std::sort(visible.begin(), visible.end(), [&](const Emitter* a, const Emitter* b) {
        return Vector3::Distance(eye, a->center) > Vector3::Distance(eye, b->center);
    });
    alphaParticles_.data.clear();
    additiveParticles_.data.clear();
    for (const Emitter* e : visible) {
        // The two blend modes need different programs and blend functions, so the particles are
        // split into two lists, each drawn with one call.
        std::vector<float>& out = (e->additive ? additiveParticles_ : alphaParticles_).data;
        for (const Particle& p : e->system->particles()) {
            Vector3 w = e->system->WorldPosition(p);
            out.insert(out.end(), {w.x, w.y, w.z, p.size, p.color.r * e->tint.r, p.color.g * e->tint.g,
                                   p.color.b * e->tint.b, p.color.a * e->tint.a});
        }
    }
    // The camera's own axes span the quads, so particles face the view however it is turned.
    Vector3 right = camera.transform()->right(), up = camera.transform()->up();
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(quadVao_);
    // Alpha-blended particles go first and additive ones after, so a glow adds to smoke rather
    // than being covered by it.
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<float>& data = (pass == 0 ? alphaParticles_ : additiveParticles_).data;
        if (data.empty()) continue;
        GlProgram& p = pass == 0 ? particleAlpha_ : particleAdditive_;
        if (pass == 0)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        else
            glBlendFunc(GL_ONE, GL_ONE);
        p.Use();
        glUniformMatrix4fv(p.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
        glUniform3f(p.Uniform("uCameraRight"), right.x, right.y, right.z);
        glUniform3f(p.Uniform("uCameraUp"), up.x, up.y, up.z);
        // Both passes refill the same buffer. Stream gives it new storage each time, so the first
        // draw keeps the data it was issued with.
        Stream(GL_ARRAY_BUFFER, particleBuffer_, particleCapacity_, data.data(), data.size() * sizeof(float));
        // Eight floats make a particle, so 80 floats are 10 instances.
        GLsizei count = static_cast<GLsizei>(data.size() / 8);
        {
            DrawCall counted(stats);
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
        }
        stats.particles += count;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Turns each line segment into a flat ribbon turned towards the camera, so the vertices are
// rebuilt for each view. The lines of all visible renderers go into one buffer and one draw call;
// they are not sorted by distance.
void SceneRenderer::DrawLines(const Camera& camera, const Matrix4x4& viewProjection, RenderStats& stats) {
    if (lines_.empty()) return;
    Vector3 eye = camera.transform()->position();
    lineVertices_.clear();
    auto vertex = [&](const Vector3& p, const Color& c) {
        lineVertices_.insert(lineVertices_.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
    };
    for (const Line& entry : lines_) {
        if (!camera.DrawsLayer(entry.layer)) continue;
        const LineRenderer& l = *entry.line;
        int n = l.positionCount();
        // Four points make three segments, or four when looped; the last then runs from point 3
        // back to point 0 through the modulo below.
        int segments = l.loop ? n : n - 1;
        for (int i = 0; i < segments; ++i) {
            int j = (i + 1) % n;
            Vector3 a = l.WorldPosition(i), b = l.WorldPosition(j);
            // The share of the way along the line, counted in segments and not in length: the
            // second of four segments runs from 0.25 to 0.5. With a width from 1 to 3 it starts at
            // 1.5, which is 0.75 to either side.
            float ta = static_cast<float>(i) / static_cast<float>(segments);
            float tb = static_cast<float>(i + 1) / static_cast<float>(segments);
            // Perpendicular to both the segment and the line of sight, so the ribbon shows its
            // full width to the camera.
            Vector3 side = Vector3::Cross(b - a, eye - a).normalized();
            Vector3 sa = side * ((l.startWidth + (l.endWidth - l.startWidth) * ta) * 0.5f);
            Vector3 sb = side * ((l.startWidth + (l.endWidth - l.startWidth) * tb) * 0.5f);
            Color ca = Color::Lerp(l.startColor, l.endColor, ta), cb = Color::Lerp(l.startColor, l.endColor, tb);
            // Two triangles for the segment, sharing the diagonal from a - sa to b + sb: six
            // vertices, or 42 floats.
            vertex(a - sa, ca);
            vertex(a + sa, ca);
            vertex(b + sb, cb);
            vertex(a - sa, ca);
            vertex(b + sb, cb);
            vertex(b - sb, cb);
        }
    }
    // Still empty when the camera draws none of the lines' layers; nothing in the GL state has
    // been touched by then.
    if (lineVertices_.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Ribbons are tested against the scene's depth but leave none, so particles drawn afterwards
    // are not cut off by them.
    glDepthMask(GL_FALSE);
    lineProgram_.Use();
    glUniformMatrix4fv(lineProgram_.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
    Stream(GL_ARRAY_BUFFER, lineBuffer_, lineCapacity_, lineVertices_.data(), lineVertices_.size() * sizeof(float));
    glBindVertexArray(lineVao_);
    {
        DrawCall counted(stats);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(lineVertices_.size() / 7));
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace platform

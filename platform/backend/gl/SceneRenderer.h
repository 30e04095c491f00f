#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/gl/EnvironmentLook.h"
#include "platform/backend/gl/GlMeshCache.h"
#include "platform/backend/gl/GlProgram.h"
#include "platform/backend/gl/GlTextureCache.h"
#include "platform/backend/gl/RenderEnvironment.h"
#include "platform/backend/gl/RenderStats.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"

namespace platform {

class Camera;
class LineRenderer;
class ParticleSystem;
class Light;
class Material;
class RenderSystem;

// Draws what a scene's RenderSystem lists: meshes (instanced: every renderer with the same mesh
// and shader variant is one draw, colours ride along per instance), a directional light's shadow
// map, particles and lines. Needs a current GL ES 3.0 context.
class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(std::string& error);

    // Gathers the frame's drawables and draws the shadow map for `shadowCamera` (may be null).
    void BeginFrame(RenderSystem& system, const Camera* shadowCamera, int frame, RenderStats& stats);
    // Draws the gathered frame through one camera into `viewport` (drawable pixels) of the bound
    // framebuffer, clearing it as the camera asks.
    void DrawCamera(const Camera& camera, const Rect& viewport, RenderStats& stats);

    RenderEnvironment environment;

private:
    struct Instance {
        float model[16];
        float color[4];
        float emission[4];  // rgb, glossiness
    };
    struct Item {
        const GlMesh* mesh;
        GLuint texture;  // the material's picture; 0 for none
        float tiling;
        Instance data;
        Vector3 boundsMin, boundsMax;
        int layer;
        int variant;
        bool castShadows;
        bool transparent;
    };
    struct Batch {
        const GlMesh* mesh;
        GLuint texture;
        float tiling;
        int variant;
        bool transparent;
        float distance;
        std::vector<Instance> instances;
        size_t offset = 0;
    };
    struct ParticleBatch {
        std::vector<float> data;  // centre xyz, size, colour rgba per particle
    };
    struct Emitter {
        const ParticleSystem* system;
        Vector3 center;
        int layer;
        bool additive;
        Color tint;
    };
    struct Line {
        const LineRenderer* line;
        int layer;
    };

    enum Variant {
        kUnlit = 1,
        kSmooth = 2,
        kVertexColors = 4,
        kTextured = 8,
        kGlossy = 16,
        kEmissive = 32,
        kVariants = 64
    };

    void Gather(RenderSystem& system, int frame);
    void DrawShadowMap(const Camera& camera, const Light& light, RenderStats& stats);
    // The opaque meshes, the sky behind them when `sky`, then the see-through meshes.
    void DrawMeshes(const Camera& camera, const Matrix4x4& viewProjection, bool sky, RenderStats& stats);
    void DrawBatches(std::vector<Batch*>& batches, bool depthOnly, RenderStats& stats);
    void DrawParticles(const Camera& camera, const Matrix4x4& viewProjection, RenderStats& stats);
    void DrawLines(const Camera& camera, const Matrix4x4& viewProjection, RenderStats& stats);
    void DrawSky(const Camera& camera, const Matrix4x4& viewProjection, RenderStats& stats);
    static bool LooksBelowTheHorizon(const Matrix4x4& viewProjection);
    EnvironmentLook Look(const Camera& camera) const { return LookFor(camera, settings_, environment); }
    void GatherLights(RenderSystem& system);
    void SetLights(const GlProgram& p);
    void SetEnvironment(const GlProgram& p, const Camera& camera);
    void BindInstances(const GlMesh& mesh, size_t byteOffset);
    void SetLightUniforms(const GlProgram& p, const Camera& camera, const Matrix4x4& viewProjection);
    GlProgram& MeshProgram(int variant);
    bool BuildMeshProgram(int variant, std::string& error);
    bool EnsureShadowTarget();

    GlMeshCache meshes_;
    GlTextureCache textures_;
    std::unique_ptr<GlProgram> meshPrograms_[kVariants];
    uint64_t failedVariants_ = 0;
    GlProgram depthProgram_, particleAlpha_, particleAdditive_, lineProgram_, skyProgram_;
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint quadVao_ = 0, quadBuffer_ = 0, particleBuffer_ = 0;
    size_t particleCapacity_ = 0;
    GLuint lineVao_ = 0, lineBuffer_ = 0, skyVao_ = 0;
    size_t lineCapacity_ = 0;
    GLuint shadowTexture_ = 0, shadowFramebuffer_ = 0;
    int shadowSize_ = 0;

    // The gathered frame.
    std::vector<Item> items_;
    std::vector<Emitter> emitters_;
    std::vector<Line> lines_;
    static constexpr int kMaxLights = 4;  // as many as the mesh shader takes
    // Every enabled directional light this frame, the one that casts shadows first.
    std::vector<const Light*> lights_;
    const Light* light_ = nullptr;  // the shadow caster
    const Material* settings_ = nullptr;
    bool shadowReady_ = false;
    Matrix4x4 lightViewProjection_;

    // Per camera pass, kept to reuse their memory.
    std::vector<Batch> batches_;
    std::unordered_map<uint64_t, size_t> batchIndex_;
    std::vector<Instance> upload_;
    std::vector<float> lineVertices_;
    ParticleBatch alphaParticles_, additiveParticles_;
};

}  // namespace platform

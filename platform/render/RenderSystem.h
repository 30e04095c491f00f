#pragma once
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"

namespace platform {

class Camera;
class Light;
class Renderer;
class ParticleSystem;
class RenderSettings;

// The scene's drawable things that are active and enabled, kept as they enable and disable, so
// the renderer and Camera::main() never walk the whole scene. Particles are simulated here after
// LateUpdate.
class RenderSystem : public SceneSystem {
public:
    explicit RenderSystem(Scene& scene) : scene_(scene) {}

    // The scene's render system if it has one (no scene, or nothing drawable yet: null).
    static RenderSystem* Of(const Scene* scene) { return scene ? scene->FindSystem<RenderSystem>() : nullptr; }

    void Add(Camera* c);
    void Add(Light* l);
    void Add(Renderer* r);
    void Add(ParticleSystem* p);
    void Add(RenderSettings* s);
    void Remove(Camera* c);
    void Remove(Light* l);
    void Remove(Renderer* r);
    void Remove(ParticleSystem* p);
    void Remove(RenderSettings* s);

    // In the order they were enabled; destroyed ones are left out.
    std::vector<Camera*> cameras() const;
    std::vector<Light*> lights() const;
    std::vector<Renderer*> renderers() const;
    std::vector<ParticleSystem*> particleSystems() const;
    // The environment drawn: the most recently enabled one, or null.
    RenderSettings* renderSettings() const;

    // Simulates the particles of every playing system by the frame's scaled time.
    void OnFrameEnd(float dt) override;

    Scene& scene() const { return scene_; }

private:
    Scene& scene_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<Renderer>> renderers_;
    std::vector<Ref<ParticleSystem>> particles_;
    std::vector<Ref<RenderSettings>> settings_;
};

}  // namespace platform

/*
 * Keeps a list of references for each kind of drawable component and hands out snapshots of the
 * live ones. Add and Remove both go through Drop, which also sweeps out dead references, and the
 * getters read through Live. At the end of a frame the listed particle systems are advanced.
 */
#include "platform/render/RenderSystem.h"

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

namespace platform {
namespace {

// An item that is not in the list is no error.
template <class T>
void Drop(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return !r || r.get() == item; });
}

// Dropping first keeps an item in the list once at most and moves it to the end when added again:
// with A, B listed, adding A gives B, A. renderSettings() relies on this order.
template <class T>
void Put(std::vector<Ref<T>>& list, T* item) {
    Drop(list, item);
    list.push_back(Ref<T>(item));
}

template <class T>
std::vector<T*> Live(const std::vector<Ref<T>>& list) {
    // A reference can still reach an object already marked destroyed, so both conditions are
    // tested.
    std::vector<T*> out;
    out.reserve(list.size());
    for (const Ref<T>& r : list)
        if (T* t = r.get(); t && !t->destroyed()) out.push_back(t);
    return out;
}

}  // namespace

void RenderSystem::Add(Camera* c) { Put(cameras_, c); }
void RenderSystem::Add(Light* l) { Put(lights_, l); }
void RenderSystem::Add(Renderer* r) { Put(renderers_, r); }
void RenderSystem::Add(ParticleSystem* p) { Put(particles_, p); }
void RenderSystem::Add(RenderSettings* s) { Put(settings_, s); }
void RenderSystem::Remove(Camera* c) { Drop(cameras_, c); }
void RenderSystem::Remove(Light* l) { Drop(lights_, l); }
void RenderSystem::Remove(Renderer* r) { Drop(renderers_, r); }
void RenderSystem::Remove(ParticleSystem* p) { Drop(particles_, p); }
void RenderSystem::Remove(RenderSettings* s) { Drop(settings_, s); }

std::vector<Camera*> RenderSystem::cameras() const { return Live(cameras_); }
std::vector<Light*> RenderSystem::lights() const { return Live(lights_); }
std::vector<Renderer*> RenderSystem::renderers() const { return Live(renderers_); }
std::vector<ParticleSystem*> RenderSystem::particleSystems() const { return Live(particles_); }

RenderSettings* RenderSystem::renderSettings() const {
    std::vector<RenderSettings*> live = Live(settings_);
    return live.empty() ? nullptr : live.back();
}

void RenderSystem::OnFrameEnd(float dt) {
    // A system may stop others or itself while simulating; work on a snapshot.
    for (ParticleSystem* p : particleSystems()) p->Simulate(dt);
}

}  // namespace platform

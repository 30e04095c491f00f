/*
 * Manages a renderer's material slots and its place in the scene's RenderSystem. Reading through
 * material() or materials() replaces the shared material in a slot with a private copy, which
 * later reads return.
 */
#include "platform/render/Renderer.h"

#include "platform/content/Reflection.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"

namespace platform {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterials_.empty() ? nullptr : sharedMaterials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials_.empty())
        sharedMaterials_.push_back(std::move(m));
    else
        sharedMaterials_.front() = std::move(m);
}

// The copy goes into sharedMaterials_ itself, and instances_ remembers it; equal pointers mean the
// slot already holds its copy. If SetSharedMaterial then puts B there, the pointers differ and B
// is copied in turn. The slot must be below sharedMaterials_.size().
std::shared_ptr<Material> Renderer::InstanceOf(size_t slot) {
    if (instances_.size() < sharedMaterials_.size()) instances_.resize(sharedMaterials_.size());
    std::shared_ptr<Material>& shared = sharedMaterials_[slot];
    if (shared && shared == instances_[slot]) return shared;
    auto copy = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
    copy->name = (shared ? shared->name : std::string("Default")) + " (Instance)";
    shared = copy;
    instances_[slot] = copy;
    return copy;
}

std::shared_ptr<Material> Renderer::material() {
    // InstanceOf needs a slot to index; it turns this null one into a default material.
    if (sharedMaterials_.empty()) sharedMaterials_.emplace_back();
    return InstanceOf(0);
}

// With no slots this returns an empty list, whereas material() creates one.
std::vector<std::shared_ptr<Material>> Renderer::materials() {
    std::vector<std::shared_ptr<Material>> out;
    for (size_t i = 0; i < sharedMaterials_.size(); ++i) out.push_back(InstanceOf(i));
    return out;
}

void Renderer::OnEnable() { scene()->GetSystem<RenderSystem>().Add(this); }

void Renderer::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Of(scene())) rs->Remove(this);
}

void Renderer::Reflect(TypeBuilder<Renderer>& r) {
    r.Field("sharedMaterials", &Renderer::sharedMaterials_);
    r.Field("castShadows", &Renderer::castShadows);
}

}  // namespace platform

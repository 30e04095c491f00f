#pragma once
#include <memory>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;

// Something drawn with materials. The shared materials are the assets as the content gives
// them; material()/materials() hand out per-renderer copies, made on first access, so changing
// one renderer's look leaves every other renderer of the same material alone.
class Renderer : public Component {
public:
    bool castShadows = true;

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return sharedMaterials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
        sharedMaterials_ = std::move(materials);
    }
    std::shared_ptr<Material> sharedMaterial() const;
    // Puts `m` in the first slot as it is (no copy); the next material() copies it again.
    void SetSharedMaterial(std::shared_ptr<Material> m);
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
    void SetMaterials(std::vector<std::shared_ptr<Material>> m) { SetSharedMaterials(std::move(m)); }

    // This renderer's own copy of the first material; a renderer without one gets a default.
    std::shared_ptr<Material> material();
    // Own copies of every slot.
    std::vector<std::shared_ptr<Material>> materials();

    // World-space box around what is drawn; false when nothing is drawn.
    virtual bool WorldBounds(Vector3& min, Vector3& max) const = 0;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Renderer>& r);

private:
    std::shared_ptr<Material> InstanceOf(size_t slot);

    std::vector<std::shared_ptr<Material>> sharedMaterials_;
    // The copies this renderer made, by slot; a slot whose shared material is no longer its
    // copy (the content or SetSharedMaterial replaced it) gets a fresh copy on next access.
    std::vector<std::shared_ptr<Material>> instances_;
};

}  // namespace platform

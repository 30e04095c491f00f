#pragma once
#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Ref.h"

namespace game {

using Renderers = std::vector<platform::Ref<platform::Renderer>>;

// How long a hit shows the white flash before the normal look comes back.
inline constexpr float kHitFlashSeconds = 0.1f;

// Gives every renderer of the list the same look.
inline void SetLook(const Renderers& renderes, const std::shared_ptr<platform::Material>& material) {
    for (const auto& r : renderes)
        if (r) r->SetMaterial(material);
}

// The hit step of a friendly or enemy health (`maxHealth`, `healthAmount`, `healthLine`,
// `healthCanvas`, `MatWhite`): the bar drops and, while the owner still stands, shows above it
// and the body flashes white. False when the hit was the last one and the owner must die.
template <class Health>
bool TakeHit(Health& h, float damage) {
    h.healthAmount = h.healthAmount - damage / h.maxHealth;
    if (h.healthLine) h.healthLine->SetFillAmount(h.healthAmount);
    if (!(h.healthAmount > 0)) return false;
    if (h.healthCanvas) h.healthCanvas->SetActive(true);
    h.MatWhite();
    return true;
}

// The white flash of a hit; the owner's `MatNormal` ends it, unless the owner died meanwhile and
// wears its dead look.
template <class Health>
void StartHitFlash(Health& h) {
    SetLook(h.renderes, h.whiteMat);
    h.Invoke("MatNormal", kHitFlashSeconds);
}

template <class Health>
void EndHitFlash(Health& h) {
    if (!h.isDead) SetLook(h.renderes, h.normalMat);
}

}  // namespace game

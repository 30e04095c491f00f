/*
 * Fires tank shells out of a fixed pool: each shot takes the slot at the index, poses it at the
 * muzzle, switches it on and steps the index.
 */
#include "game/combat/ShellManager.h"

#include "game/combat/TankShell.h"
#include "platform/content/Reflection.h"
#include "platform/scene/Transform.h"

namespace game {

using namespace platform;

void ShellManager::Start() {
    CheckPooledParts<TankShell>(*this, shells, false, {});
    totalShells = static_cast<int>(shells.size());
}

void ShellManager::Shoot(Transform* output, float damage) {
    GameObject* shell = PoolSlot(shells, index);
    if (!shell || !output) return;
    // Posed before it is switched on, so that a reused shell does not wake where its last flight
    // ended.
    shell->transform()->SetPositionAndRotation(output->position(), output->rotation());
    shell->SetActive(true);
    // Written on each shot, because a pooled shell still carries the damage of its last use.
    if (auto* s = shell->GetComponent<TankShell>()) s->damage = damage;
    index = RingStep(index, totalShells);
}

void ShellManager::Reflect(TypeBuilder<ShellManager>& r) {
    r.Field("index", &ShellManager::index)
        .Field("shells", &ShellManager::shells)
        .Field("totalShells", &ShellManager::totalShells)
        .Method("Shoot", &ShellManager::Shoot);
}

}  // namespace game

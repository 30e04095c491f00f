#include "game/combat/MineController.h"

#include "game/combat/Enabler.h"
#include "platform/content/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace game {

using namespace platform;

void MineController::OnTriggerEnter(Collider& other) {
    // Two enemies reaching it in the same step: the first one already spent it.
    if (!gameObject()->activeInHierarchy() || !other.CompareTag("Enemy")) return;
    if (mineHits) mineHits->EnableObject(transform());
    gameObject()->SetActive(false);
}

void MineController::Reflect(TypeBuilder<MineController>& r) { r.Field("mineHits", &MineController::mineHits); }

}  // namespace game

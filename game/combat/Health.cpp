/*
 * Registers with the reflection builder the state and methods that friendly and enemy health have
 * in common; their behaviour is inline in the header and in the hit-flash templates.
 */
#include "game/combat/Health.h"

#include "game/combat/RagdollManager.h"
#include "platform/content/Reflection.h"

namespace game {

using namespace platform;

// The name "MatNormal" is also the string StartHitFlash passes to Invoke, so a rename has to
// change both.
void Health::Reflect(TypeBuilder<Health>& r) {
    r.Field("maxHealth", &Health::maxHealth)
        .Field("healthAmount", &Health::healthAmount)
        .Field("isDead", &Health::isDead)
        .Field("healthCanvas", &Health::healthCanvas)
        .Field("attacker", &Health::attacker)
        .Field("healthLine", &Health::healthLine)
        .Field("gameCamera", &Health::gameCamera)
        .Field("ragdollManager", &Health::ragdollManager)
        .Field("renderes", &Health::renderes)
        .Field("normalMat", &Health::normalMat)
        .Field("whiteMat", &Health::whiteMat)
        .Field("deadMat", &Health::deadMat)
        .Method("ReduceHealth", &Health::ReduceHealth)
        .Method("MatWhite", &Health::MatWhite)
        .Method("MatNormal", &Health::MatNormal)
        .Method("DeadMat", &Health::DeadMat);
}

}  // namespace game

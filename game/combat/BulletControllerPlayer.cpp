/*
 * Plays the shot sound, flies the bullet and resolves its first hit. Activation runs OnEnable for
 * the sound; FixedUpdate then moves the bullet until FlyAndLookAhead reports a hit, applies any
 * damage, places the effects and deactivates the object for reuse.
 */
#include "game/combat/BulletControllerPlayer.h"

#include "game/combat/BulletFlight.h"
#include "game/combat/Enabler.h"
#include "game/combat/HealthControllerEnemy.h"
#include "platform/content/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace game {

using namespace platform;

// The sound belongs to the activation, so a bullet the pool re-aims in mid-flight is already
// active and does not sound again.
void BulletControllerPlayer::OnEnable() {
    if (audioSource && audioClip) audioSource->PlayOneShot(audioClip, soundVol);
}

void BulletControllerPlayer::FixedUpdate() {
    if (!FlyAndLookAhead(*transform(), bulletspeed, rayDis, layerMask, hit)) return;
    // Zero-damage bullets leave the damage to the explosion their hit effect hands out.
    if (hit.collider->CompareTag("Enemy") && damage > 0) {
        if (auto* health = hit.collider->GetComponent<HealthControllerEnemy>())
            health->ReduceHealth(damage, transform(), false);
        // This effect marks a damaging hit on an enemy, while hitEnabler below answers every hit,
        // so one shot can set off both.
        if (damageEnabler) damageEnabler->EnableObject(transform());
    }
    if (hitEnabler) hitEnabler->EnableObject(transform());
    gameObject()->SetActive(false);
}

void BulletControllerPlayer::Reflect(TypeBuilder<BulletControllerPlayer>& r) {
    r.Field("bulletspeed", &BulletControllerPlayer::bulletspeed)
        .Field("rayDis", &BulletControllerPlayer::rayDis)
        .Field("damage", &BulletControllerPlayer::damage)
        .Field("hitEnabler", &BulletControllerPlayer::hitEnabler)
        .Field("damageEnabler", &BulletControllerPlayer::damageEnabler)
        .Field("layerMask", &BulletControllerPlayer::layerMask)
        .Field("audioSource", &BulletControllerPlayer::audioSource)
        .Field("audioClip", &BulletControllerPlayer::audioClip)
        .Field("soundVol", &BulletControllerPlayer::soundVol);
}

}  // namespace game

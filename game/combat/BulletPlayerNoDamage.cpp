/*
 * Moves the bullet each physics step until its ray meets something in the mask, then places the
 * impact effect at the bullet and deactivates it. The collider that was met is not examined, so
 * its tag and health play no part.
 */
#include "game/combat/BulletPlayerNoDamage.h"

#include "game/combat/BulletFlight.h"
#include "game/combat/Enabler.h"
#include "platform/content/Reflection.h"
#include "platform/scene/GameObject.h"

namespace game {

using namespace platform;

void BulletPlayerNoDamage::FixedUpdate() {
    if (!FlyAndLookAhead(*transform(), bulletspeed, rayDis, layerMask, hit)) return;
    if (hitEnabler) hitEnabler->EnableObject(transform());
    gameObject()->SetActive(false);
}

void BulletPlayerNoDamage::Reflect(TypeBuilder<BulletPlayerNoDamage>& r) {
    r.Field("bulletspeed", &BulletPlayerNoDamage::bulletspeed)
        .Field("rayDis", &BulletPlayerNoDamage::rayDis)
        .Field("hitEnabler", &BulletPlayerNoDamage::hitEnabler)
        .Field("layerMask", &BulletPlayerNoDamage::layerMask);
}

}  // namespace game

#pragma once
#include "game/combat/MuzzleFlash.h"
#include "game/combat/PoolRing.h"
#include "platform/content/Reflection.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace game {

// What the friendly and the enemy bullet pools share; `Bullet` is the component every pooled
// bullet carries and whose damage a shot sets.
template <class Bullet>
class BulletPool : public platform::Component {
public:
    int bulletIndex = 0;
    int totalBullets = 60;
    float offset = 5;
    float creationDelay = 0;
    bool singleObject = false;
    PooledObjects bullets;
    platform::Vector3 bulletDir;
    platform::Ref<platform::GameObject> theObject;

    void Start() override {
        CheckPooledParts<Bullet>(*this, bullets, singleObject, theObject);
        if (!singleObject) {
            totalBullets = static_cast<int>(bullets.size());
            return;
        }
        StartCoroutine(CreateObjects(transform(), theObject, totalBullets, creationDelay, &bullets));
    }

    // Fires the next bullet from `output` at `peopleTarget`, `offset` above its origin. A bullet
    // still in flight is simply re-aimed; a slot not built yet skips the shot and keeps the ring.
    void ShootWithTheDamage(platform::Transform* peopleTarget, platform::Transform* output, float theDamage) {
        platform::GameObject* bullet = PoolSlot(bullets, bulletIndex);
        if (!bullet || !peopleTarget || !output) return;
        platform::Transform* t = bullet->transform();
        t->SetPosition(output->position());
        bulletDir = peopleTarget->position() + platform::Vector3(0, offset, 0) - t->position();
        t->SetRotation(platform::Quaternion::LookRotation(bulletDir));
        bullet->SetActive(true);
        if (auto* b = bullet->GetComponent<Bullet>()) b->damage = theDamage;
        FireMuzzle(output);
        bulletIndex = RingStep(bulletIndex, totalBullets);
    }

    void SetOffset(float theOffset) { offset = theOffset; }

protected:
    template <class T>
    static void ReflectPool(platform::TypeBuilder<T>& r) {
        r.Field("bulletIndex", &T::bulletIndex)
            .Field("totalBullets", &T::totalBullets)
            .Field("offset", &T::offset)
            .Field("creationDelay", &T::creationDelay)
            .Field("singleObject", &T::singleObject)
            .Field("bullets", &T::bullets)
            .Field("bulletDir", &T::bulletDir)
            .Field("theObject", &T::theObject)
            .Method("ShootWithTheDamage", &T::ShootWithTheDamage)
            .Method("SetOffset", &T::SetOffset);
    }
};

}  // namespace game

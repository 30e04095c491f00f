#pragma once
#include <string>
#include <vector>

#include "game/combat/BulletControllerPlayer.h"
#include "game/combat/PoolRing.h"
#include "game/command/CamCam.h"
#include "game/flow/GameManager.h"
#include "platform/content/Reflection.h"
#include "platform/fx/CameraShake.h"
#include "platform/math/Quaternion.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"

namespace game {

// What the player's mounted gun and rocket launcher share: ten seconds of use per purchase,
// aimed by the camera, firing from a ring of ready-made projectiles while the fire control is
// held. `Kind` says which camera flag and which GameManager switch belong to the weapon.
template <class Kind>
class PlayerWeapon : public platform::Component {
public:
    static constexpr float kUseSeconds = 10;
    static constexpr float kHandBackBelow = 0.1f;
    static constexpr float kShotStress = 0.2f;

    int bulletIndex = 0;
    int totalBullets = 60;
    float damage = 100;
    float shootTime = 0.1f;
    float shootDelta = 0;
    float remainTime = kUseSeconds;
    bool isShooting = false;
    PooledObjects bullets;
    platform::Ref<platform::GameObject> theObject;
    platform::Ref<platform::GameObject> cameraMain;
    platform::Ref<GameManager> gameManager;
    platform::Ref<platform::Text> remainTimeText;
    // The flash at the muzzle, played with every shot.
    platform::Ref<platform::ParticleSystem> shootParticle;

    void Awake() override {
        gameManager = scene()->template FindObjectOfType<GameManager>();
        CheckPooledParts<BulletControllerPlayer>(*this, bullets, true, theObject);
    }

    void OnEnable() override {
        remainTime = kUseSeconds;
        ShowTime();
        SetAim(true);
        // The ring is built once, at the first purchase; a purchase cut short before it was full
        // goes on filling it.
        if (static_cast<int>(bullets.size()) < totalBullets && theObject) {
            platform::Transform* parent = theObject->transform()->parent();
            StartCoroutine(CreateObjects(parent ? parent : transform(), theObject,
                                         totalBullets - static_cast<int>(bullets.size()), 0, &bullets));
        }
    }

    void Update() override {
        float dt = platform::Time::deltaTime();
        remainTime -= dt;
        ShowTime();
        if (remainTime < kHandBackBelow) {
            isShooting = false;
            SetAim(false);
            if (gameManager) Kind::Switch(*gameManager, false);
        }
        if (shootDelta > 0) {
            shootDelta -= dt;
        } else if (isShooting) {
            Shot();
            shootDelta = shootTime;
        }
    }

    void ShootingState(bool state) { isShooting = state; }

protected:
    template <class T>
    static void ReflectWeapon(platform::TypeBuilder<T>& r) {
        r.Field("bulletIndex", &T::bulletIndex)
            .Field("totalBullets", &T::totalBullets)
            .Field("damage", &T::damage)
            .Field("shootTime", &T::shootTime)
            .Field("shootDelta", &T::shootDelta)
            .Field("remainTime", &T::remainTime)
            .Field("isShooting", &T::isShooting)
            .Field("bullets", &T::bullets)
            .Field("theObject", &T::theObject)
            .Field("cameraMain", &T::cameraMain)
            .Field("gameManager", &T::gameManager)
            .Field("remainTimeText", &T::remainTimeText)
            .Field("shootParticle", &T::shootParticle)
            .Method("ShootingState", &T::ShootingState);
    }

private:
    void ShowTime() {
        if (remainTimeText) remainTimeText->text = std::to_string(static_cast<int>(remainTime)) + "s";
    }

    void SetAim(bool on) {
        if (!cameraMain) return;
        if (auto* cam = cameraMain->GetComponent<CamCam>()) Kind::AimFlag(*cam) = on;
    }

    void Shot() {
        // In the first frames after the first purchase the ring may not reach this slot yet.
        platform::GameObject* bullet = PoolSlot(bullets, bulletIndex);
        if (!bullet) return;
        platform::Transform* self = transform();
        platform::Vector3 forward = self->forward();
        bullet->transform()->SetPosition(self->position());
        bullet->transform()->SetRotation(platform::Quaternion::LookRotation(forward));
        bullet->SetActive(true);
        if (auto* b = bullet->GetComponent<BulletControllerPlayer>()) b->damage = damage;
        bulletIndex = RingStep(bulletIndex, totalBullets);
        if (shootParticle) shootParticle->Play();
        if (cameraMain)
            if (auto* shake = cameraMain->GetComponent<platform::CameraShake>()) shake->AddStress(kShotStress);
    }
};

}  // namespace game

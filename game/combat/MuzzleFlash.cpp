/*
 * Plays a shot's flash and moves the recoiling part back and home again. Fire sets the offset to
 * the full kick, and Update shrinks it to zero, placing the part anew each time from the rest
 * position taken in Awake.
 */
#include "game/combat/MuzzleFlash.h"

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Time.h"
#include "platform/scene/GameObject.h"

namespace game {

using namespace platform;

void MuzzleFlash::Awake() {
    if (recoil) rest_ = recoil->localPosition();
}

void MuzzleFlash::Fire() {
    if (flash) flash->Play();
    if (!recoil) return;
    // Set, not added, so rapid shots never push the part further back than one kick.
    offset_ = kick;
    PlaceRecoil();
}

void MuzzleFlash::Update() {
    if (offset_ <= 0 || !recoil) return;
    // A kick of 0.3 over 0.25 s gives 1.2 units per second; a recoverTime of zero avoids the
    // division and takes one second.
    float rate = recoverTime > 0 ? kick / recoverTime : kick;
    offset_ = Mathf::MoveTowards(offset_, 0, rate * Time::deltaTime());
    PlaceRecoil();
}

void MuzzleFlash::PlaceRecoil() {
    recoil->SetLocalPosition(rest_ - recoil->localRotation() * Vector3::forward() * offset_);
}

void MuzzleFlash::Reflect(TypeBuilder<MuzzleFlash>& r) {
    r.Field("flash", &MuzzleFlash::flash)
        .Field("recoil", &MuzzleFlash::recoil)
        .Field("kick", &MuzzleFlash::kick)
        .Field("recoverTime", &MuzzleFlash::recoverTime)
        .Method("Fire", &MuzzleFlash::Fire);
}

void FireMuzzle(Transform* muzzle) {
    if (!muzzle) return;
    if (auto* m = muzzle->gameObject()->GetComponent<MuzzleFlash>()) m->Fire();
}

}  // namespace game

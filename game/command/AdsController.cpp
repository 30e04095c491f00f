/*
 * Moves a gun model and a hand of cards from key presses. `Start` records the rest poses, `Update`
 * reads the input and keeps easing the gun back to rest, and `ApplyKickback` pushes it away from
 * that rest. The two coroutines work over many frames beside `Update`: one lowers the hand and
 * then swings the gun in, the other swings it out and then raises the hand to its recorded height.
 */
#include "game/command/AdsController.h"

#include <algorithm>
#include <cmath>

#include "game/command/PlayerGun.h"
#include "game/flow/GameManager.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/Time.h"

namespace game {

using namespace platform;

void AdsController::Start() {
    if (cardsParent) cardParentFirstPos = cardsParent->position();
    if (gunTransform) {
        // Taken before any recoil, as `Update` pulls the gun towards this pose for good.
        originalPosition = gunTransform->localPosition();
        originalRotation = gunTransform->localRotation();
    }
}

void AdsController::Update() {
    if (Input::GetKeyDown("1")) StartCoroutine(AppearGun());
    if (Input::GetKeyDown("2")) StartCoroutine(DisappearGun());
    // Written every frame, so letting go of the button also stops the shooting.
    if (playerGunScript) playerGunScript->isShooting = Input::GetMouseButton(2);
    if (!gunTransform) return;
    // The share of the remaining gap closed this frame: at speed 5 a 0.02 s frame gives 0.1. The
    // clamp makes a long frame land on the rest pose, not beyond it.
    float t = Mathf::Clamp01(Time::deltaTime() * recoverySpeed);
    Vector3 p = gunTransform->localPosition();
    gunTransform->SetLocalPosition(p + (originalPosition - p) * t);
    gunTransform->SetLocalRotation(Quaternion::Lerp(gunTransform->localRotation(), originalRotation, t));
}

// Works from the current pose, not the rest pose, so shots that come faster than the recovery add
// up.
void AdsController::ApplyKickback() {
    if (!gunTransform) return;
    gunTransform->SetLocalPosition(gunTransform->localPosition() - gunTransform->forward() * kickbackDistance);
    Vector3 e = gunTransform->localEulerAngles();
    gunTransform->SetLocalRotation(Quaternion::Euler(e.x - kickbackRotation, e.y, e.z));
}

Coroutine AdsController::AppearGun() {
    if (cardsParent) {
        float y = cardsParent->position().y;
        while (y > kHandLow) {
            float dt = Time::deltaTime();
            // `y` runs ahead at `cardSpeed` units a second while the hand closes only a `dt` share
            // of the gap to it. The loop ends when `y`, not the hand, reaches the low mark: from 0
            // at speed 1000 that takes about 3 s.
            y -= dt * cardSpeed;
            Vector3 p = cardsParent->position();
            Vector3 goal(p.x, y, p.z);
            cardsParent->SetPosition(p + (goal - p) * Mathf::Clamp01(dt));
            co_await NextFrame();
        }
    }
    float angle = 0;
    do {
        // The angle falls from 0 and `max` stops it at exactly -65, which ends the loop; at 65
        // degrees a second that is one second. `gunSpped` must be above zero for the swing to end.
        angle = std::max(angle - Time::deltaTime() * gunSpped, kSwingDegrees);
        if (adGun) adGun->SetLocalRotation(Quaternion::Euler(angle, 0, 0));
        co_await NextFrame();
    } while (angle > kSwingDegrees);
    // Comes last, so the gun state changes only once the swing is complete.
    if (gameManager) gameManager->GunState(true);
}

Coroutine AdsController::DisappearGun() {
    // The reverse order of `AppearGun`: the state goes first, then the model, then the hand.
    if (gameManager) gameManager->GunState(false);
    float angle = kSwingDegrees;
    do {
        angle += Time::deltaTime() * gunSpped;
        if (adGun) adGun->SetLocalRotation(Quaternion::Euler(angle, 0, 0));
        co_await NextFrame();
    } while (angle < 0);
    // Easing only approaches its goal, so the loop settles for a gap of 2. With 0.02 s frames a
    // tenth of the gap goes each time, and a gap of 100 takes 38 frames.
    while (cardsParent && std::fabs(cardsParent->position().y - cardParentFirstPos.y) > 2) {
        Vector3 p = cardsParent->position();
        Vector3 goal(p.x, cardParentFirstPos.y, p.z);
        cardsParent->SetPosition(p + (goal - p) * Mathf::Clamp01(Time::deltaTime() * 5));
        co_await NextFrame();
    }
}

void AdsController::Reflect(TypeBuilder<AdsController>& r) {
    // Ahead of the gun, so that the button's state holds for the gun's whole frame.
    r.Order(-1);
    r.Field("adGun", &AdsController::adGun)
        .Field("cardsParent", &AdsController::cardsParent)
        .Field("cardSpeed", &AdsController::cardSpeed)
        .Field("gunSpped", &AdsController::gunSpped)
        .Field("gameManager", &AdsController::gameManager)
        .Field("playerGunScript", &AdsController::playerGunScript)
        .Field("cardParentFirstPos", &AdsController::cardParentFirstPos)
        .Field("gunTransform", &AdsController::gunTransform)
        .Field("kickbackDistance", &AdsController::kickbackDistance)
        .Field("kickbackRotation", &AdsController::kickbackRotation)
        .Field("recoverySpeed", &AdsController::recoverySpeed)
        .Field("originalPosition", &AdsController::originalPosition)
        .Field("originalRotation", &AdsController::originalRotation)
        .Method("ApplyKickback", &AdsController::ApplyKickback);
}

}  // namespace game

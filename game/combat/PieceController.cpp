/*
 * Puts loose debris to rest. Touching an object tagged "Ground" starts a delay, after which
 * FreezeIt stops the physics and removes this component, leaving the fragment as scenery.
 */
#include "game/combat/PieceController.h"

#include "platform/content/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace game {

using namespace platform;

void PieceController::OnCollisionEnter(Collision& collision) {
    // Each new ground contact schedules another freeze, so a bouncing piece freezes 5 s after its
    // first touch.
    if (collision.collider && collision.collider->CompareTag("Ground")) Invoke("FreezeIt", kFreezeDelay);
}

void PieceController::FreezeIt() {
    // Needed along with the disabled collider: a body still simulated without one would fall
    // through the ground.
    if (auto* rb = GetComponent<Rigidbody>()) rb->isKinematic = true;
    if (auto* c = GetComponent<Collider>()) c->SetEnabled(false);
    // Later scheduled freezes lapse with the component.
    scene()->Destroy(this);
}

void PieceController::Reflect(TypeBuilder<PieceController>& r) { r.Method("FreezeIt", &PieceController::FreezeIt); }

}  // namespace game

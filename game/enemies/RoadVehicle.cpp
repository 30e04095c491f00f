#include "game/enemies/RoadVehicle.h"

#include "game/combat/HealthControllerEnemy.h"
#include "game/combat/PlayerBase.h"
#include "game/enemies/WreckSequence.h"
#include "game/flow/AttackingState.h"
#include "game/flow/GameManager.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Scene.h"

namespace game {

using namespace platform;

void RoadVehicle::Awake() {
    if (!rb) rb = GetComponent<Rigidbody>();
    if (!healthController) healthController = GetComponent<HealthControllerEnemy>();
    if (!attackingState) attackingState = GetComponent<AttackingState>();
    gameManager = scene()->FindObjectOfType<GameManager>();
    base_ = scene()->FindObjectOfType<PlayerBase>();
}

void RoadVehicle::Start() {
    if (attackingState) road_ = attackingState->whichPath;
}

const RoadVehicle::Points& RoadVehicle::points() const {
    static const Points none;
    return gameManager && road_ >= 0 ? gameManager->CurrentPath(road_) : none;
}

bool RoadVehicle::DeathStep(bool detachSoldier) {
    if (!healthController || !healthController->isDead) return false;
    if (triggerDeath) return true;
    if (thisCollider) thisCollider->isTrigger = false;
    StartCoroutine(Die(*this));
    if (detachSoldier && soldier) soldier->SetParent(nullptr);
    triggerDeath = true;
    return true;
}

bool RoadVehicle::NextGoal(Vector3& goal) const {
    const Points& road = points();
    size_t i = static_cast<size_t>(waypointIndex);
    if (waypointIndex >= 0 && i < road.size()) {
        if (!road[i]) return false;
        goal = road[i]->position();
        return true;
    }
    // Past the end of the road the base is the only place left to go.
    if (!base_) return false;
    goal = base_->transform()->position();
    return true;
}

void RoadVehicle::Drive(float arrivalRadius) {
    float dt = Time::deltaTime();
    Transform* t = transform();
    Vector3 goal;
    bool hasGoal = NextGoal(goal);
    t->Translate(t->forward() * (speed * dt), true);
    if (!hasGoal) return;
    bool onRoad = static_cast<size_t>(waypointIndex) < points().size();
    if (onRoad && Vector3::Distance(t->position(), goal) < arrivalRadius) ++waypointIndex;
    Vector3 d = goal - t->position();
    if (d.sqrMagnitude() < 1e-10f) return;
    t->SetRotation(Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(d), dt * turnSpeed));
}

Transform* RoadVehicle::LiveTarget() {
    Transform* target = attackingState->shootingTarget.get();
    if (target && target->gameObject()->CompareTag("Soldier")) return target;
    attackingState->engaged = false;
    return nullptr;
}

Quaternion RoadVehicle::AimGun(Transform* gun, Transform* target, float rate, Vector3& targetDir) {
    targetDir = target->position() - transform()->position() + Vector3(0, 1, 0);
    Quaternion look = Quaternion::LookRotation(targetDir);
    if (gun) gun->SetRotation(Quaternion::Slerp(gun->rotation(), look, Time::deltaTime() * rate));
    return look;
}

void RoadVehicle::OnTriggerEnter(Collider& other) {
    if (!healthController || healthController->isDead || !other.gameObject()->CompareTag("Player")) return;
    if (PlayerBase* base = other.GetComponent<PlayerBase>()) base->ReduceHealth(1);
    // The vehicle is spent on the base: it dies as if killed, paying its value.
    healthController->ReduceHealth(1000000, transform(), false);
}

}  // namespace game

/*
 * Detaches its object from the parent body and ties its lifetime to that body.
 */
#include "game/combat/WorldPool.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace game {

using namespace platform;

void WorldPool::Start() {
    Transform* t = transform();
    body_ = t->parent();
    if (!body_) return;
    t->SetParent(body_->parent(), true);
    outside_ = true;
}

void WorldPool::Update() {
    // A pool that had no parent also has a null body_; outside_ keeps it from being destroyed.
    if (outside_ && !body_) scene()->Destroy(gameObject());
}

}  // namespace game

#pragma once
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Coroutine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

// A breakable prop: swaps its intact look for pre-cut fragments and blows them apart, then
// freezes them where they lie after 5 s.
class PropController : public platform::Component {
public:
    static constexpr float kFreezeDelay = 5;

    platform::Ref<platform::Renderer> _renderer;
    std::vector<platform::Ref<platform::Collider>> colliders;
    std::vector<platform::Ref<platform::Rigidbody>> rayfireParts;
    int partsCount = 0;
    platform::Vector3 dir;
    float force = 0;
    platform::Ref<platform::GameObject> enableParent;
    platform::Ref<platform::GameObject> disableParent;
    // The engine has no path finding: the obstacle is the volume that keeps units out.
    platform::Ref<platform::Collider> navMeshObstacle;
    platform::Vector3 offset;
    bool unhittable = false;

    void Awake() override { partsCount = static_cast<int>(rayfireParts.size()); }
    void Explode(bool enemyShoot);
    void ExplodeWithHit(platform::Transform* hitter);

    static void Reflect(platform::TypeBuilder<PropController>& r);

private:
    void Break();
    // Pushes every fragment away from `centre`.
    void Scatter(const platform::Vector3& centre);
    platform::Coroutine StopThem();
};

}  // namespace game

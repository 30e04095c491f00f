#pragma once
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"

namespace platform {

class Animator;

// Advances the scene's animators once a frame, after LateUpdate, by the scaled frame time: a
// faster game plays its animations (and their events) faster, a paused one holds them.
class AnimationSystem : public SceneSystem {
public:
    explicit AnimationSystem(Scene& scene);
    void OnFrameEnd(float dt) override;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    int animatorCount() const;

private:
    std::vector<Ref<Animator>> animators_;
};

}  // namespace platform

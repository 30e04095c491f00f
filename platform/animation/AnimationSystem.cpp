#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"

namespace platform {

AnimationSystem::AnimationSystem(Scene&) {}

void AnimationSystem::Add(Animator& animator) {
    Ref<Animator> ref(&animator);
    if (std::find(animators_.begin(), animators_.end(), ref) == animators_.end()) animators_.push_back(ref);
}

void AnimationSystem::Remove(Animator& animator) {
    // Only cleared here: the frame may be walking the list while an event destroys an animator.
    for (Ref<Animator>& r : animators_)
        if (r.get() == &animator) r.reset();
}

int AnimationSystem::animatorCount() const {
    return static_cast<int>(
        std::count_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& r) { return r.get(); }));
}

void AnimationSystem::OnFrameEnd(float dt) {
    // Animators made by events this frame start next frame.
    size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i)
        if (Animator* a = animators_[i].get()) a->Advance(dt);
    animators_.erase(
        std::remove_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& r) { return !r.get(); }),
        animators_.end());
}

}  // namespace platform

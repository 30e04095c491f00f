#pragma once

namespace platform {

// Registers Animator and the "animation" asset kind (content/animations/NAME.json).
void RegisterAnimationModule();

}  // namespace platform

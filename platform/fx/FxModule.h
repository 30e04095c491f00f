#pragma once

namespace platform {

// Registers the camera effects: CameraShake and OffScreenIndicator.
void RegisterFxModule();

}  // namespace platform

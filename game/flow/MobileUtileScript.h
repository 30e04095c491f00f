#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace game {

// The development frame-time readout: the smoothed wall-clock frame time and its frame rate, in the
// top-left corner. It keeps measuring in every run but draws only in development mode.
class MobileUtileScript : public platform::Component {
public:
    float deltaTime = 0;

    void Update() override;
    void LateUpdate() override;

    // "16.7 ms (60 fps)"; a frame time of 0 reads 0 fps rather than an endless rate.
    static std::string ReadoutText(float frameTime);

    static void Reflect(platform::TypeBuilder<MobileUtileScript>& r);
};

}  // namespace game

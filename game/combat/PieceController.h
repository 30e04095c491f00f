#pragma once
#include "platform/scene/Component.h"

namespace game {

// A loose fragment: 5 s after it touches the ground it freezes where it lies and stops listening.
class PieceController : public platform::Component {
public:
    static constexpr float kFreezeDelay = 5;

    void OnCollisionEnter(platform::Collision& collision) override;
    void FreezeIt();

    static void Reflect(platform::TypeBuilder<PieceController>& r);
};

}  // namespace game

#pragma once
#include "platform/scene/Component.h"

namespace game {

// Two reminders to come back, 6 and 24 hours after the game scene loads, scheduled on Android
// phones only; each load replaces the ones the previous load scheduled.
class notifManager : public platform::Component {
public:
    void Start() override;

    static void Reflect(platform::TypeBuilder<notifManager>& r);

private:
    int firstId_ = 0;
    int secondId_ = 0;
};

}  // namespace game

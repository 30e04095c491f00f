#pragma once
#include <vector>

#include "platform/fx/OffScreenIndicator.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

class GameManager;

// Points at the enemies a wave is still waiting on. Jeeps, helicopters and rocket troopers can
// hold a wave far off screen until a unit comes near; once the wave has all entered the field
// and none of its living enemies is in view, every living enemy gets an arrow at the screen's
// edge, so the player always knows where the fight went. The spawner's own arrow (the wave's
// first enemy) is a different one and keeps its rule.
class WaitingEnemyMarkers : public platform::Component {
public:
    platform::Color arrowColor{1.0f, 0.75f, 0.1f, 1.0f};
    float arrowSize = 56.0f;
    float edgeMargin = 60.0f;
    platform::Ref<GameManager> gameManager;

    std::vector<platform::Ref<platform::OffScreenIndicator>> markers;

    void Awake() override;
    void LateUpdate() override;

    // The living enemies to point at now: none while the wave is still coming in or one of its
    // enemies is in view.
    std::vector<platform::Transform*> WaitingEnemies() const;

    static void Reflect(platform::TypeBuilder<WaitingEnemyMarkers>& r);

private:
    platform::OffScreenIndicator& Marker(size_t i);
};

}  // namespace game

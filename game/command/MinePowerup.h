#pragma once
#include <vector>

#include "platform/content/Reflection.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

class GameManager;
class MinePlaceFinder;

// The mine powerup: a paid press lights a marker over every mine place of the level, and a tap
// on one of them lays a mine there and puts all the markers out.
class MinePowerup : public platform::Component {
public:
    static constexpr int kPrice = 20;
    static constexpr float kMarkerHeight = 0.5f;
    static constexpr float kTapReach = 500;

    int price = kPrice;
    std::vector<platform::Ref<platform::Transform>> mineParticles;
    std::vector<platform::Ref<platform::Transform>> places;
    std::vector<platform::Ref<MinePlaceFinder>> placeFinder;
    platform::Ref<platform::GameObject> mine;
    bool placesAreSet = false;
    platform::Ref<GameManager> gameManager;
    platform::LayerMask layer;

    void Awake() override;
    void Update() override;

    void MinePowerupBtn();
    void DeactiveMineParticles();

    static void Reflect(platform::TypeBuilder<MinePowerup>& r);

private:
    void BindPlaces();
    void LayMine(platform::GameObject* tapped);
    size_t LitMarkers() const;
};

}  // namespace game

#pragma once
#include "platform/math/Color.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class CardManager;

// The placement volume of a ghost: tells the hand whether the spot under it is taken and shows
// it on the range marker.
class ColliderCheck : public platform::Component {
public:
    platform::Ref<CardManager> cardManager;
    platform::Ref<platform::Renderer> rangeSprite;
    platform::Color color1 = platform::Color::white();
    platform::Color color2 = platform::Color::white();

    void OnEnable() override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    static void Reflect(platform::TypeBuilder<ColliderCheck>& r);

private:
    void Show(const platform::Color& c);
};

}  // namespace game

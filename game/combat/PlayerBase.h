#pragma once
#include <memory>

#include "game/combat/BattleEvents.h"
#include "game/combat/HitFlash.h"
#include "platform/runtime/Coroutine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

// The player's base at the end of the roads; the level is lost when it falls.
class PlayerBase : public platform::Component {
public:
    static constexpr float kBarSeconds = 4;

    float maxHealth = 10;
    float healthAmount = 1;
    bool isDead = false;
    platform::Ref<platform::Slider> slider;
    platform::Ref<platform::GameObject> healthCanvas;
    // The battle's top bar keeps the hit points left in view all the time, beside the bar that
    // shows for a while after each hit.
    platform::Ref<platform::Text> healthText;
    platform::Ref<BattleFlow> gameManager;
    Renderers renderes;
    std::shared_ptr<platform::Material> normalMat, whiteMat, deadMat;
    float showDelta = 0;

    void Awake() override;
    void Start() override { ShowHealthText(); }
    void ReduceHealth(float damage);
    void ShowHealthText();
    void MatWhite();
    void MatNormal() { SetLook(renderes, normalMat); }
    // Keeps the bar up until 4 s after the last hit; a hit during a count restarts it.
    platform::Coroutine HealthCanvasState();

    static void Reflect(platform::TypeBuilder<PlayerBase>& r);
};

}  // namespace game

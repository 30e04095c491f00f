#pragma once
#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Image;
struct AsyncOperation;
}  // namespace platform

namespace game {

// The boot screen: loads the game scene in the background behind a loading bar that fills at
// no more than animationSpeed per second, then lets the game scene replace the boot scene.
class LevelLoader : public platform::Component {
public:
    platform::Ref<platform::Image> loadingLine;
    float currentValue = 0;
    float targetValue = 0;
    float animationSpeed = 0.15f;
    int sceneIndex = 0;
    int firstLevelSceneIndex = 1;

    void Awake() override;
    void Start() override;
    void Update() override;
    static void Reflect(platform::TypeBuilder<LevelLoader>& r);

private:
    std::shared_ptr<platform::AsyncOperation> loadOperation;
};

}  // namespace game

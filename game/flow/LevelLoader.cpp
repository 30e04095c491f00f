/*
 * Starts an asynchronous scene load with activation held back, moves a bar toward the load's
 * progress on each update, and releases activation once the bar is full. Awake picks the index
 * that Start loads.
 */
#include "game/flow/LevelLoader.h"

#include "platform/content/Reflection.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/Time.h"
#include "platform/services/SceneManager.h"
#include "platform/ui/Image.h"

namespace game {

using namespace platform;

// Overwrites any value sceneIndex already had, so firstLevelSceneIndex decides what loads.
void LevelLoader::Awake() { sceneIndex = firstLevelSceneIndex; }

void LevelLoader::Start() {
    currentValue = targetValue = 0;
    if (loadingLine) loadingLine->SetFillAmount(0);
    loadOperation = SceneManager::LoadSceneAsync(sceneIndex);
    loadOperation->allowSceneActivation = false;
}

void LevelLoader::Update() {
    if (!loadOperation) return;
    // Progress of 0.9 counts as a full bar, so 0.45 gives a target of 0.5.
    targetValue = loadOperation->progress / 0.9f;
    currentValue = Mathf::MoveTowards(currentValue, targetValue, animationSpeed * Time::deltaTime());
    if (loadingLine) loadingLine->SetFillAmount(currentValue);
    // Tests the displayed value, so a finished load still waits for the bar.
    if (Mathf::Approximately(currentValue, 1.0f)) loadOperation->allowSceneActivation = true;
}

void LevelLoader::Reflect(TypeBuilder<LevelLoader>& r) {
    r.Field("loadingLine", &LevelLoader::loadingLine)
        .Field("currentValue", &LevelLoader::currentValue)
        .Field("targetValue", &LevelLoader::targetValue)
        .Field("animationSpeed", &LevelLoader::animationSpeed)
        .Field("sceneIndex", &LevelLoader::sceneIndex)
        .Field("firstLevelSceneIndex", &LevelLoader::firstLevelSceneIndex);
}

}  // namespace game

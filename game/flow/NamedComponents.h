#pragma once
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace game {

// Components that other parts of the game provide (the enemy health component, the player's
// base) are reached here by their registered type names and reflected fields, so level flow
// builds and runs whether or not those parts are in the build yet.
inline constexpr const char* kEnemyHealthType = "HealthControllerEnemy";
inline constexpr const char* kPlayerBaseType = "PlayerBase";

// Enables the first off-screen indicator on the enemy or below it; false if it has none.
bool EnableOffScreenIndicator(platform::GameObject& enemy);

// Sets `maxHealth` of the enemy's health component; false if it has none.
bool SetEnemyMaxHealth(platform::GameObject& enemy, float maxHealth);

// The first active player's base in the scene, or null.
platform::Component* FindPlayerBase(const platform::Scene& scene);

// The base's `healthAmount` (1 = undamaged); `fallback` if it has no such field.
float BaseHealthFraction(const platform::Component& base, float fallback);

}  // namespace game

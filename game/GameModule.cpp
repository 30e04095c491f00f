#include "game/GameModule.h"

#include "game/cards/CardManager.h"
#include "game/cards/CardState.h"
#include "game/command/Rotator.h"
#include "game/flow/AttackingState.h"
#include "game/flow/EnemySpawner.h"
#include "game/flow/GameManager.h"
#include "platform/content/Reflection.h"

namespace game {

void RegisterGameModule() {
    platform::RegisterType<Rotator>("Rotator");
    platform::RegisterType<GameManager>("GameManager");
    platform::RegisterType<EnemySpawner>("EnemySpawner");
    platform::RegisterType<AttackingState>("AttackingState");
    platform::RegisterType<CardManager>("CardManager");
    platform::RegisterType<CardState>("CardState");
}

}  // namespace game

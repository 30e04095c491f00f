#include "game/cards/CardManager.h"

#include "game/cards/CardState.h"
#include "game/flow/GameManager.h"
#include "game/flow/SavedProgress.h"
#include "platform/content/Reflection.h"
#include "platform/scene/Scene.h"
#include "platform/services/Prefs.h"

namespace game {

using namespace platform;

namespace {

void ReadLevels(std::vector<int>& levels, int count, const char* prefix) {
    levels.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) levels[static_cast<size_t>(i)] = Prefs::GetInt(FamilyKey(prefix, i));
}

}  // namespace

void CardManager::Awake() {
    gameManager = scene()->FindObjectOfType<GameManager>();
    int level = gameManager ? gameManager->currentLevel : 1;
    int units = UnitCardCount();
    int powerups = static_cast<int>(powerupCards.size());
    PrepareCardKeys(units, powerups, level);
    ReadLevels(cardLevels, units, progress_keys::kCardLevels);
    ReadLevels(powerupCardLevels, powerups, progress_keys::kPowerupCardLevels);
}

int CardManager::UnitCardCount() const {
    return inGameCardsParent ? inGameCardsParent->childCount() : static_cast<int>(cardLevels.size());
}

void CardManager::CheckCardLocks() {
    if (!gameManager) return;
    for (size_t k = 0; k < currentCards.size() && k < inGameCurrentLocks.size(); ++k) {
        GameObject* card = currentCards[k].get();
        GameObject* lock = inGameCurrentLocks[k].get();
        CardState* state = card ? card->GetComponent<CardState>() : nullptr;
        if (state && lock) lock->SetActive(gameManager->coinCount < state->cardValue);
    }
}

void CardManager::Reflect(TypeBuilder<CardManager>& r) {
    r.Field("inGameCardsParent", &CardManager::inGameCardsParent)
        .Field("powerupCards", &CardManager::powerupCards)
        .Field("currentCards", &CardManager::currentCards)
        .Field("inGameCurrentLocks", &CardManager::inGameCurrentLocks)
        .Field("cardLevels", &CardManager::cardLevels)
        .Field("powerupCardLevels", &CardManager::powerupCardLevels)
        .Field("gameManager", &CardManager::gameManager)
        .Method("CheckCardLocks", &CardManager::CheckCardLocks);
    ReflectBattle(r);
}

}  // namespace game

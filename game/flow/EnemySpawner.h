#pragma once
#include <vector>

#include "game/combat/BattleEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"

namespace game {

class GameManager;

// A level's waves: the countdown before each, one clone per interval at its road's start, the
// counters on the battle screen and the win when the last wave is cleared.
class EnemySpawner : public WaveCounter {
public:
    static constexpr float kFirstCountdown = 10;
    static constexpr float kTutorialEnemyMaxHealth = 70;

    // ---- content: the wave table, one entry per wave ----
    std::vector<int> waveEnemyCount;
    std::vector<int> waveEnemyType;
    std::vector<int> pathsType;
    // Seconds between two spawns, per enemy type.
    std::vector<float> shortTimes;
    float longTime = 5;
    std::vector<platform::Ref<platform::Transform>> insPoints;
    platform::Ref<platform::Transform> allEnemies;
    std::vector<platform::Ref<platform::GameObject>> enemies;

    // ---- state ----
    int waveNumber = 1;
    int totalWaves = 0;
    int currentEnemiesCount = 0;
    int currentSpawnedEnemies = 0;
    bool spawning = true;
    bool timerIsOn = true;
    bool noMoreWaves = false;
    float spawnLongDelta = kFirstCountdown;
    float spawnShortDelta = 0;
    platform::Ref<platform::GameObject> enemyIns;

    // ---- content: the battle screen ----
    platform::Ref<platform::GameObject> TimerHolder, eCountHolder;
    platform::Ref<platform::Text> timeText, eCountText, waveText;
    platform::Ref<GameManager> gameManager;

    void Awake() override;
    void Start() override;
    void Update() override;

    // One enemy of the current wave has died.
    void CheckEnemiesLeft();
    void EnemyGone() override { CheckEnemiesLeft(); }
    // Ends the countdown at once (the "next wave now" control).
    void ResetLongTimer();
    void Spawn();

    static void Reflect(platform::TypeBuilder<EnemySpawner>& r);

private:
    void CheckWaveTable() const;
    void RunCountdown();
    void RunSpawning();
    void ShowCountdown(bool shown);
    void ShowEnemiesLeft();
    void ShowWave();
    void NextWave();
    void WaveEndTutorialHooks();
    // A list entry the content must provide; logs which one is missing.
    int WaveEntry(const std::vector<int>& list, const char* name) const;
};

}  // namespace game

/*
 * Runs the waves from two clocks: while spawnLongDelta is above zero Update counts down to the
 * wave, and after that spawnShortDelta spaces the spawns. Spawn ends the spawning once the wave's
 * number is reached, but the wave itself ends only through CheckEnemiesLeft, which counts deaths
 * and then calls NextWave or the win. NextWave loads the long clock again, which sends Update back
 * to the countdown. In the tutorial the game is also halted between waves until ResetLongTimer
 * lets it run on.
 */
#include "game/flow/EnemySpawner.h"

#include <string>

#include "game/combat/HealthControllerEnemy.h"
#include "game/flow/AttackingState.h"
#include "game/flow/ContentChecks.h"
#include "game/flow/GameManager.h"
#include "game/flow/OptionalRefs.h"
#include "platform/content/Reflection.h"
#include "platform/fx/OffScreenIndicator.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Scene.h"

namespace game {

using namespace platform;

namespace {

constexpr int kLevelWithWaveTwoHint = 2;
constexpr int kWaveTwoHint = 5;

std::string WaveLabel(int wave, int total) { return std::to_string(wave) + "/" + std::to_string(total); }

// Refuses negative values too, so the -1 that WaveEntry returns for a missing entry can be passed
// straight in.
template <class T>
bool InRange(const std::vector<T>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size());
}

}  // namespace

void EnemySpawner::Awake() { gameManager = scene()->FindObjectOfType<GameManager>(); }

void EnemySpawner::Start() {
    // Children are added behind any entries the content already put in the list, and waveEnemyType
    // indexes the result. This has to come before CheckWaveTable, which tests against the size of
    // enemies.
    if (allEnemies)
        for (Transform* child : allEnemies->children()) enemies.emplace_back(child->gameObject());
    currentEnemiesCount = waveEnemyCount.empty() ? 0 : waveEnemyCount[0];
    ShowEnemiesLeft();
    // Must be set before ShowWave, or the label of a three-wave level would start as 1/0 instead
    // of 1/3.
    totalWaves = static_cast<int>(waveEnemyCount.size());
    ShowWave();
    CheckWaveTable();
    // Tutorial enemies of the first type go down quicker; every clone inherits it.
    if (gameManager && gameManager->tutorial && !enemies.empty() && enemies[0])
        if (auto* health = enemies[0]->GetComponentInChildren<HealthControllerEnemy>(true))
            health->maxHealth = kTutorialEnemyMaxHealth;
}

// Only logs. A level with a faulty table still starts, and the lookups during play handle the gaps
// one by one.
void EnemySpawner::CheckWaveTable() const {
    ReportListTooShort(*this, "waveEnemyCount", waveEnemyCount.size(), 1);
    ReportListLength(*this, "waveEnemyType", waveEnemyType.size(), waveEnemyCount.size());
    ReportListLength(*this, "pathsType", pathsType.size(), waveEnemyCount.size());
    ReportBadIndices(*this, "waveEnemyType", waveEnemyType, "enemies", enemies.size());
    ReportBadIndices(*this, "waveEnemyType", waveEnemyType, "shortTimes", shortTimes.size());
    ReportBadIndices(*this, "pathsType", pathsType, "insPoints", insPoints.size());
}

void EnemySpawner::Update() {
    if (!gameManager || !gameManager->mainGameIsRunning || noMoreWaves) return;
    if (spawnLongDelta > 0)
        RunCountdown();
    else
        RunSpawning();
}

void EnemySpawner::RunCountdown() {
    if (!timerIsOn) ShowCountdown(true);
    spawnLongDelta -= Time::deltaTime();
    // The cast drops the fraction, so 4.9 shows as 4s. The last step may end just below zero, and
    // -0.01 still shows as 0s.
    ShowText(timeText, std::to_string(static_cast<int>(spawnLongDelta)) + "s");
}

void EnemySpawner::RunSpawning() {
    if (timerIsOn) ShowCountdown(false);
    if (!spawning) return;
    // This clock stands still while spawning is off. The interval set by a wave's last enemy is
    // therefore still to run when the next countdown ends, whereas the very first enemy comes at
    // once because the clock starts at 0.
    spawnShortDelta -= Time::deltaTime();
    if (spawnShortDelta >= 0) return;
    int type = WaveEntry(waveEnemyType, "waveEnemyType");
    if (InRange(shortTimes, type)) {
        spawnShortDelta = shortTimes[static_cast<size_t>(type)];
    } else {
        Debug::LogError("EnemySpawner.shortTimes has no entry for enemy type " + std::to_string(type));
        // With no interval known, the next spawn follows in the next frame that takes any time.
        spawnShortDelta = 0;
    }
    Spawn();
}

void EnemySpawner::ShowCountdown(bool shown) {
    SetActive(TimerHolder, shown);
    SetActive(eCountHolder, !shown);
    timerIsOn = shown;
}

void EnemySpawner::ShowEnemiesLeft() { ShowText(eCountText, std::to_string(currentEnemiesCount)); }

void EnemySpawner::ShowWave() { ShowText(waveText, WaveLabel(waveNumber, totalWaves)); }

void EnemySpawner::Spawn() {
    int type = WaveEntry(waveEnemyType, "waveEnemyType");
    int path = WaveEntry(pathsType, "pathsType");
    GameObject* original = InRange(enemies, type) ? enemies[static_cast<size_t>(type)].get() : nullptr;
    Transform* point = InRange(insPoints, path) ? insPoints[static_cast<size_t>(path)].get() : nullptr;
    if (!original || !point) {
        Debug::LogError("EnemySpawner on " + gameObject()->name() + ": no enemy template " + std::to_string(type) +
                        " or spawn point " + std::to_string(path) + " for wave " + std::to_string(waveNumber));
    } else {
        GameObject* clone = scene()->Instantiate(*original, point->position(), point->rotation());
        enemyIns = clone;
        // The road must be known before the enemy's first frame reads it.
        if (auto* state = clone->GetComponent<AttackingState>()) state->whichPath = path;
        clone->SetActive(true);
        // Only the first enemy of a wave gets its off-screen marker, so this test must come before
        // the counter goes up.
        if (currentSpawnedEnemies == 0)
            if (auto* indicator = clone->GetComponentInChildren<OffScreenIndicator>(true)) indicator->SetEnabled(true);
    }
    // A failed spawn counts as well, so the spawner gives up after the wave's number of tries. If
    // the count itself is missing, WaveEntry gives -1 and spawning ends after one try.
    ++currentSpawnedEnemies;
    if (currentSpawnedEnemies >= WaveEntry(waveEnemyCount, "waveEnemyCount")) {
        currentSpawnedEnemies = 0;
        spawning = false;
    }
}

void EnemySpawner::CheckEnemiesLeft() {
    // The counter starts at the full size of the wave, including enemies not yet spawned. In a
    // wave of 5, killing the first 3 leaves 2, so the wave can't end early while the field is
    // empty.
    --currentEnemiesCount;
    ShowEnemiesLeft();
    if (currentEnemiesCount > 0) return;
    if (waveNumber != totalWaves) {
        NextWave();
        return;
    }
    if (gameManager) gameManager->Win();
    noMoreWaves = true;
}

void EnemySpawner::NextWave() {
    // Comes first because the label, the tutorial hooks and WaveEntry all read waveNumber and must
    // see the new wave.
    ++waveNumber;
    ShowWave();
    WaveEndTutorialHooks();
    // Takes effect only after the countdown, because Update does not reach RunSpawning while
    // spawnLongDelta is above zero.
    spawning = true;
    spawnLongDelta = longTime;
    currentEnemiesCount = WaveEntry(waveEnemyCount, "waveEnemyCount");
    ShowEnemiesLeft();
}

void EnemySpawner::WaveEndTutorialHooks() {
    if (!gameManager) return;
    GameManager& gm = *gameManager;
    if (gm.tutorial && (gm.tutIndex == 3 || gm.tutIndex == 5)) {
        // Update does nothing while this is false, so the countdown that NextWave loads next stays
        // frozen until the game runs again.
        gm.mainGameIsRunning = false;
        gm.TutPartsState(gm.tutIndex == 3 ? 2 : 4, true);
        gm.UIblockerInGameState(false);
    }
    // The number has already gone up, so 2 here means that the first wave has just been cleared.
    if (gm.currentLevel == kLevelWithWaveTwoHint && waveNumber == 2) gm.TutPartsState(kWaveTwoHint, true);
}

void EnemySpawner::ResetLongTimer() {
    // With the clock at 0, the next running Update goes straight to spawning and hides the
    // countdown. Outside the tutorial nothing more is needed.
    spawnLongDelta = 0;
    if (!gameManager || !gameManager->tutorial) return;
    GameManager& gm = *gameManager;
    // Step 6 is the last one handled here: it ends the tutorial, so later calls return early
    // above.
    if (gm.tutIndex == 6) {
        gm.tutIndex = 7;
        gm.TutPartsState(3, false);
        gm.UIblockerInGameState(false);
        gm.tutorial = false;
    } else if (gm.tutIndex == 4 || gm.tutIndex == 2) {
        // 2 becomes 3 and 4 becomes 5, the two steps at which WaveEndTutorialHooks halts the game
        // after the coming wave.
        ++gm.tutIndex;
        gm.TutPartsState(3, false);
        gm.UIblockerInGameState(true);
    }
    gm.mainGameIsRunning = true;
}

int EnemySpawner::WaveEntry(const std::vector<int>& list, const char* name) const {
    // Waves count from 1 and lists from 0, so wave 1 reads entry 0. Callers must be ready for -1
    // when the list is too short.
    int w = waveNumber - 1;
    if (InRange(list, w)) return list[static_cast<size_t>(w)];
    Debug::LogError("EnemySpawner." + std::string(name) + " on " + gameObject()->name() + " has no entry for wave " +
                    std::to_string(waveNumber));
    return -1;
}

void EnemySpawner::Reflect(TypeBuilder<EnemySpawner>& r) {
    r.Field("waveEnemyCount", &EnemySpawner::waveEnemyCount)
        .Field("waveEnemyType", &EnemySpawner::waveEnemyType)
        .Field("pathsType", &EnemySpawner::pathsType)
        .Field("shortTimes", &EnemySpawner::shortTimes)
        .Field("longTime", &EnemySpawner::longTime)
        .Field("insPoints", &EnemySpawner::insPoints)
        .Field("allEnemies", &EnemySpawner::allEnemies)
        .Field("enemies", &EnemySpawner::enemies)
        .Field("waveNumber", &EnemySpawner::waveNumber)
        .Field("totalWaves", &EnemySpawner::totalWaves)
        .Field("currentEnemiesCount", &EnemySpawner::currentEnemiesCount)
        .Field("currentSpawnedEnemies", &EnemySpawner::currentSpawnedEnemies)
        .Field("spawning", &EnemySpawner::spawning)
        .Field("timerIsOn", &EnemySpawner::timerIsOn)
        .Field("noMoreWaves", &EnemySpawner::noMoreWaves)
        .Field("spawnLongDelta", &EnemySpawner::spawnLongDelta)
        .Field("spawnShortDelta", &EnemySpawner::spawnShortDelta)
        .Field("enemyIns", &EnemySpawner::enemyIns)
        .Field("TimerHolder", &EnemySpawner::TimerHolder)
        .Field("eCountHolder", &EnemySpawner::eCountHolder)
        .Field("timeText", &EnemySpawner::timeText)
        .Field("eCountText", &EnemySpawner::eCountText)
        .Field("waveText", &EnemySpawner::waveText)
        .Field("gameManager", &EnemySpawner::gameManager)
        .Method("CheckEnemiesLeft", &EnemySpawner::CheckEnemiesLeft)
        .Method("ResetLongTimer", &EnemySpawner::ResetLongTimer)
        .Method("Spawn", &EnemySpawner::Spawn);
}

}  // namespace game

/*
 * Takes the game scene from menu to battle to end panel. Awake loads the progress and Start works
 * out the season, starts a tutorial if one is due and may press Play by itself after a restart.
 * PlayBtn swaps menu for battle and has PrepareLevel fill the roads, coins and level objects. Win
 * and Lose each schedule a delayed step, and the first to get through ends the battle through
 * EndLevel, whose cleared running flag turns the other away. Time controls share one time scale,
 * and the physics step is recomputed after each change of it.
 */
#include "game/flow/GameManager.h"

#include <string>

#include "game/combat/PlayerBase.h"
#include "game/flow/ContentChecks.h"
#include "game/flow/EnemySpawner.h"
#include "game/flow/OptionalRefs.h"
#include "game/flow/SavedProgress.h"
#include "platform/content/Reflection.h"
#include "platform/input/Input.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Saturating.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Scene.h"
#include "platform/services/Analytics.h"
#include "platform/services/Application.h"
#include "platform/services/Prefs.h"
#include "platform/services/SceneManager.h"

namespace game {

using namespace platform;

namespace {

// SetPhysicsStep multiplies this by the time scale, so the number of physics steps per real second
// stays the same: 0.02 at 1x and 0.04 at 2x both make 50.
constexpr float kPhysicsStepAtOneX = 0.02f;
constexpr int kHiddenTapsToChoose = 5;
constexpr float kFullHealth = 1.0f;
constexpr float kTwoStarHealth = 0.5f;
// The hints of the two equipping tutorials come after those of the battle tutorial.
constexpr int kFirstEquipHint = 6;
// The word a restart leaves the reloaded game scene.
constexpr const char* kRestartNote = GameManager::kPlayAtOnceNote;

// Replaces, never appends: the level is prepared again each time Play is pressed.
void TakeChildren(const GameManager::Points& parents, int level, GameManager::Points& out) {
    out.clear();
    // Levels count from 1 and the list from 0, so level 7 reads entry 6. The output is cleared
    // before this, so a level without a parent ends with an empty road, not the previous one.
    Ref<Transform> parent = EntryOrNull(parents, SaturatingSubtract(level, 1));
    if (!parent) return;
    for (Transform* point : parent->children()) out.emplace_back(point);
}

}  // namespace

// ---- creation and first frame ------------------------------------------------------------

void GameManager::Awake() {
    // Home and Restart can leave a battle that is paused or sped up, so the scale is put back to 1
    // here. It comes before SetPhysicsStep, which reads it.
    Time::SetTimeScale(1);
    SetPhysicsStep();
    Time::SetTargetFrameRate(Application::isDevelopmentBuild() ? 300 : 60);
    CheckContent();
    Progress p = LoadProgress();
    currentLevel = p.currentLevel;
    cycleCount_ = p.cycleCount;
    moneyCount = p.moneyCount;
    ShowText(moneyCountText, std::to_string(moneyCount));
}

// Reports lists of the wrong length and carries on: the results are ignored, and the code that
// reads an entry later has to cope with its absence. Some lists hold one entry per level, others
// one per season.
void GameManager::CheckContent() const {
    const auto levelCount = static_cast<size_t>(kMaxLevel);
    ReportListLength(*this, "firstCoins", firstCoins.size(), levelCount);
    // A win pays the entry after the level's own, so level 30 needs a 31st.
    ReportListLength(*this, "levelMoneyRewards", levelMoneyRewards.size(), levelCount + 1);
    ReportListLength(*this, "levels", levels.size(), levelCount);
    ReportListLength(*this, "paths1", paths1.size(), levelCount);
    ReportListLength(*this, "paths2", paths2.size(), levelCount);
    ReportListLength(*this, "paths3", paths3.size(), levelCount);
    ReportListLength(*this, "levelbarSquares", levelbarSquares.size(), levelCount);
    const size_t seasonCount = 3;
    ReportListLength(*this, "lightRots", lightRots.size(), seasonCount);
    ReportListLength(*this, "backMusics", backMusics.size(), seasonCount);
    ReportListLength(*this, "seasons", seasons.size(), seasonCount);
    ReportListLength(*this, "levelTexts", levelTexts.size(), seasonCount);
    ReportListLength(*this, "seasonTexts", seasonTexts.size(), seasonCount);
    ReportListLength(*this, "cameraFXs", cameraFXs.size(), seasonCount);
    ReportListLength(*this, "activeStars", activeStars.size(), 3);
    ReportListLength(*this, "tutParts", tutParts.size(), 15);
}

// The order matters: SetLevelbar sets the season that PrepareLevel uses later, and the tutorial
// triggers set the flag that the restart test reads.
void GameManager::Start() {
    SetLevelbar();
    StartTutorialTriggers();
    // The note is taken first in the condition, so it is asked for even when a tutorial holds back
    // the automatic Play.
    ShowWeaponButtons();
    // A tutorial that starts in the menu leads the player to PLAY itself.
    if (SceneManager::TakeNote() == kRestartNote && !tutorial) Invoke("PlayBtn", 0);
}

void GameManager::Update() {
    if (Input::GetKeyDown("escape")) BackBtn();
}

void GameManager::SetLevelbar() {
    // The season is the first whose last level reaches the current one: level 10 gives 1, level 11
    // gives 2. A level beyond 30 matches none and keeps the 3 set here.
    whichSeason_ = 3;
    for (int s = 1; s <= 3; ++s)
        if (10 * s >= currentLevel) {
            whichSeason_ = s;
            break;
        }
    const int page = whichSeason_ - 1;
    // Each cycle adds 2 to the number shown: season 2 with a cycle count of 1 reads "season 4".
    // The long long constants here and below keep the sums from overflowing an int.
    ShowText(EntryOrNull(seasonTexts, page), "season " + std::to_string(whichSeason_ + 2LL * cycleCount_));
    SetActive(EntryOrNull(seasons, page), true);
    // The level's place within its ten: level 14 is in season 2, so 14 - 20 + 10 shows "4 / 10".
    ShowText(EntryOrNull(levelTexts, page), std::to_string(currentLevel - 10LL * whichSeason_ + 10) + " / 10");
    // At level 4 the squares 0 to 2 get the passed colour and square 3 the current one; later
    // squares keep the colour they have.
    for (int i = 0; i < currentLevel && i < static_cast<int>(levelbarSquares.size()); ++i)
        if (Image* square = levelbarSquares[static_cast<size_t>(i)].get())
            square->color = i < SaturatingSubtract(currentLevel, 1) ? passedColor : curreltLevelColor;
    SetActive(EntryOrNull(cameraFXs, page), true);
}

// The equipping tutorials start while their key is absent from the store. The one of level 1 has
// no such test and starts whenever the scene starts at that level.
void GameManager::StartTutorialTriggers() {
    if (currentLevel == 6 && !Prefs::HasKey(progress_keys::kEquipCardTut)) StartTutorialAfter("EquipCardTut");
    if (currentLevel == 4 && !Prefs::HasKey(progress_keys::kEquipPowerupCardTut))
        StartTutorialAfter("EquipPowerupCardTut");
    if (currentLevel == 1) StartTutorialAfter("PlayTut");
}

// Blocks the menu and raises the tutorial flag at once, while the step itself follows a second
// later. The three entry steps each lift the blocker again, so a step named here has to do the
// same.
void GameManager::StartTutorialAfter(const char* step) {
    SetActive(uiBlocker, true);
    tutorial = true;
    Invoke(step, 1.0f);
}

void GameManager::ShowWeaponButtons() {
    if (currentLevel >= 2) SetActive(gunButton, true);
    if (currentLevel >= 8) SetActive(RocketButton, true);
}

// ---- tutorial entry steps (the rest of each tutorial runs from its hint controls) --------

void GameManager::PlayTut() {
    // This tutorial opens with two hints together, and the blocker goes last so that the player
    // can press what they point at.
    tutIndex = 1;
    TutPartsState(0, true);
    TutPartsState(1, true);
    SetActive(uiBlocker, false);
}

void GameManager::EquipCardTut() {
    // Together with the 13 of the powerup tutorial, this start value lies in the ranges by which
    // EquippingTutorialUnfinished knows a tutorial that is still under way.
    tutIndex = 9;
    TutPartsState(6, true);
    SetActive(uiBlocker, false);
}

void GameManager::EquipPowerupCardTut() {
    tutIndex = 13;
    TutPartsState(10, true);
    SetActive(uiBlocker, false);
}

// ---- play --------------------------------------------------------------------------------

bool GameManager::EquippingTutorialUnfinished() const {
    // The tutorial of level 1 carries on into the battle, so pressing Play does not cut it short.
    if (!tutorial || currentLevel == 1) return false;
    // An index of 0 covers the second between StartTutorialAfter and the entry step, when the
    // tutorial flag is up but no hint is shown yet.
    return tutIndex == 0 || (tutIndex >= 9 && tutIndex <= 11) || (tutIndex >= 13 && tutIndex <= 16);
}

// Play pressed halfway through an equipping tutorial: the battle has no steps for it, so it ends
// here (not stored as done) and the level plays as any other.
void GameManager::EndEquippingTutorial() {
    // Play may come before the delayed entry step has run; left pending, it would put its hint up
    // over the battle. Both are cancelled, so there is no need to know which was scheduled.
    CancelInvoke("EquipCardTut");
    CancelInvoke("EquipPowerupCardTut");
    for (int hint = kFirstEquipHint; hint < static_cast<int>(tutParts.size()); ++hint) TutPartsState(hint, false);
    SetActive(uiBlocker, false);
    tutorial = false;
}

// An unfinished equipping tutorial is ended first because that clears the flag tested next. In the
// tutorial of level 1 the flag stays up, so the battle is shown and prepared but not yet marked as
// running.
void GameManager::PlayBtn() {
    if (EquippingTutorialUnfinished()) EndEquippingTutorial();
    if (!tutorial) mainGameIsRunning = true;
    SetActive(menuCamera, false);
    SetActive(menuCanvas, false);
    SetActive(game, true);
    PrepareLevel();
}

void GameManager::PrepareLevel() {
    SetCurrentPath1();
    SetCurrentPath2();
    SetCurrentPath3();
    // Without an entry the error is logged and the coin count keeps the value it had.
    if (currentLevel < 1 || currentLevel > static_cast<int>(firstCoins.size()))
        Debug::LogError("GameManager.firstCoins has no entry for level " + std::to_string(currentLevel));
    else
        coinCount = firstCoins[static_cast<size_t>(currentLevel - 1)];
    ShowText(coinCountText, std::to_string(coinCount));
    SetActive(EntryOrNull(levels, SaturatingSubtract(currentLevel, 1)), true);
    const int page = whichSeason_ - 1;
    // Just the upper end is checked: SetLevelbar leaves the season between 1 and 3, so the page is
    // 0 to 2 once Start has run.
    if (directionalLight && page < static_cast<int>(lightRots.size())) {
        directionalLight->transform()->SetRotation(Quaternion::Euler(lightRots[static_cast<size_t>(page)]));
    }
    SetActive(EntryOrNull(backMusics, page), true);
    // These lookups come after the level has been switched on, so they search the scene with this
    // level active. The base found here decides later whether a win counts and how many stars it
    // earns.
    currentEnemySpawner = scene()->FindObjectOfType<EnemySpawner>();
    playerBase_ = scene()->FindObjectOfType<PlayerBase>();
    // The locks compare card prices with the coins, so this has to follow the setting of coinCount
    // above.
    if (cardManager) {
        cardManager->ApplyCardLevels();
        cardManager->CheckCardLocks();
    }
    Analytics::LevelStarted(std::to_string(currentLevel));
}

void GameManager::SetCurrentPath1() { TakeChildren(paths1, currentLevel, currentPath1_); }
void GameManager::SetCurrentPath2() { TakeChildren(paths2, currentLevel, currentPath2_); }
void GameManager::SetCurrentPath3() { TakeChildren(paths3, currentLevel, currentPath3_); }

// An index other than 0 or 1 gives the third road. The result refers to the member list itself, so
// a caller that keeps it sees the new points when PrepareLevel fills the list again.
const GameManager::Points& GameManager::CurrentPath(int pathIndex) const {
    if (pathIndex == 0) return currentPath1_;
    if (pathIndex == 1) return currentPath2_;
    return currentPath3_;
}

// ---- coins and money ---------------------------------------------------------------------

void GameManager::ChangeCoin(int changeAmount) {
    // A negative amount spends. The balance is not tested here, so a caller that buys something
    // checks the price first, as TakeWeapon does. Coins belong to one battle: they are not stored,
    // and PrepareLevel sets them anew.
    coinCount += changeAmount;
    ShowText(coinCountText, std::to_string(coinCount));
    if (cardManager) cardManager->CheckCardLocks();
}

// Money outlasts the battle, so each change is saved at once. The sum stops at the limits of int
// instead of wrapping round.
void GameManager::ChangeMoney(int changeAmount) {
    moneyCount = SaturatingAdd(moneyCount, changeAmount);
    ShowText(moneyCountText, std::to_string(moneyCount));
    Prefs::SetInt(progress_keys::kMoneyCount, moneyCount);
    Prefs::Save();
}

// ---- time controls -----------------------------------------------------------------------

void GameManager::SetPhysicsStep() { Time::SetFixedDeltaTime(kPhysicsStepAtOneX * Time::timeScale()); }

// Steps through 1x, 1.5x, 2x and back to 1x; both flags down means 1x, and at most one is up. It
// does nothing during a pause, since setting a scale would set the frozen game moving.
void GameManager::FastForwardBtn() {
    if (gameIsPaused) return;
    if (!isFastForward1_ && !isFastForward2_) {
        isFastForward1_ = true;
        ShowText(fastForwardText, "1.5x");
        Time::SetTimeScale(1.5f);
    } else if (isFastForward1_) {
        isFastForward1_ = false;
        isFastForward2_ = true;
        ShowText(fastForwardText, "2x");
        Time::SetTimeScale(2);
    } else {
        isFastForward2_ = false;
        ShowText(fastForwardText, "1x");
        Time::SetTimeScale(1);
    }
    SetPhysicsStep();
}

// One control pauses and resumes. The scale is remembered on the way in, so a battle paused at 2x
// comes back at 2x, with its speed flags and label untouched.
void GameManager::SettingBtn() {
    if (!gameIsPaused) {
        lastTimeScale_ = Time::timeScale();
        Time::SetTimeScale(0);
    } else {
        Time::SetTimeScale(lastTimeScale_);
    }
    gameIsPaused = !gameIsPaused;
    SetActive(playObject, !gameIsPaused);
    SetActive(pauseObject, gameIsPaused);
    SetPhysicsStep();
}

// ---- the end of a level ------------------------------------------------------------------

void GameManager::Win() {
    // A base that has already fallen rules out the win here; WinDelay asks again, because the base
    // can still fall during the delay.
    if (BaseFallen()) return;
    Invoke("WinDelay", kWinDelay);
    // Sent now and not in WinDelay, which raises currentLevel: the report has to name the level
    // just played.
    Analytics::LevelFinished(true, 0, std::to_string(currentLevel));
}

// With no base found, the level counts as not lost.
bool GameManager::BaseFallen() const { return playerBase_ && playerBase_->isDead; }

void GameManager::Lose() {
    Invoke("LoseWithDelay", kLoseDelay);
    Analytics::LevelFinished(false, 0, std::to_string(currentLevel));
}

// Shared by both endings. Clearing mainGameIsRunning also settles a race: if a win and a loss are
// both pending, the second delayed step finds it false and returns without paying or showing a
// panel.
void GameManager::EndLevel(const Ref<GameObject>& panel) {
    // Time is back to 1x, and so is the speed button under the end panel.
    isFastForward1_ = isFastForward2_ = false;
    ShowText(fastForwardText, "1x");
    Time::SetTimeScale(1);
    SetPhysicsStep();
    SetActive(panel, true);
    mainGameIsRunning = false;
    levelOver_ = true;
}

void GameManager::WinDelay() {
    // The last enemy to reach the base is counted off before its damage lands: a base that fell
    // meanwhile has lost the level, and its own loss is on its way.
    if (!mainGameIsRunning || BaseFallen()) return;
    // The next level and its reward reach the disk together, or neither does.
    Prefs::Batch together;
    // Raised before the reward is looked up. Winning level 5 stores 6 and pays the sixth entry,
    // levelMoneyRewards[5].
    currentLevel = SaturatingAdd(currentLevel, 1);
    Prefs::SetInt(progress_keys::kCurrentLevel, currentLevel);
    Prefs::Save();
    EndLevel(winPanel);
    ShowStars();
    // The reward of a win is the entry of the level that comes next.
    int reward = LevelReward(currentLevel);
    ShowText(rewardMoneyText, std::to_string(reward));
    ChangeMoney(reward);
}

void GameManager::LoseWithDelay() {
    if (!mainGameIsRunning) return;
    EndLevel(losePanel);
    // A loss pays half the entry of the level just lost, as currentLevel has not moved. The text
    // shows the exact half while the cast drops the fraction: an entry of 75 shows 37.5 and pays
    // 37.
    float consolation = static_cast<float>(LevelReward(currentLevel)) * 0.5f;
    ShowText(rewardMoneyTextLose, ShortestDecimal(consolation));
    ChangeMoney(static_cast<int>(consolation));
}

// The win itself earns the first star, even with no base found. A health of exactly 1 earns all
// three, so the slightest damage costs the third: 0.99 gives two stars and 0.49 gives one.
void GameManager::ShowStars() {
    SetActive(EntryOrNull(activeStars, 0), true);
    if (!playerBase_) return;
    float health = playerBase_->healthAmount;
    if (health == kFullHealth) {
        SetActive(EntryOrNull(activeStars, 1), true);
        SetActive(EntryOrNull(activeStars, 2), true);
    } else if (health >= kTwoStarHealth) {
        SetActive(EntryOrNull(activeStars, 1), true);
    }
}

int GameManager::LevelReward(int level) const {
    if (level < 1 || level > static_cast<int>(levelMoneyRewards.size())) {
        // A missing entry is logged and pays 0, so the end of the level still runs through to its
        // panel.
        Debug::LogError("GameManager.levelMoneyRewards has no entry for level " + std::to_string(level));
        return 0;
    }
    return levelMoneyRewards[static_cast<size_t>(level - 1)];
}

void GameManager::HomeBtn() { SceneManager::LoadScene(SceneManager::activeSceneIndex()); }

// The note outlives the reload and is what Start looks for to press Play; HomeBtn loads the same
// scene without one and so stays in the menu.
void GameManager::RestartBtn() { SceneManager::LoadScene(SceneManager::activeSceneIndex(), kRestartNote); }

void GameManager::BackBtn() {
    // Only a battle in play pauses: not the menu, a tutorial's stopped step or an ended level.
    if (mainGameIsRunning && !levelOver_) SettingBtn();
}

// ---- hidden level chooser ----------------------------------------------------------------

void GameManager::HiddenBtn() {
    ++hiddenTap_;
    // Opens from the fifth tap on. The count is not reset here, so later taps open the chooser
    // again.
    if (hiddenTap_ >= kHiddenTapsToChoose) SetActive(levelChooser, true);
}

void GameManager::ChoosingSliderText() {
    if (!choosingSlider) return;
    ShowText(choosingSliderText, "choose " + ShortestDecimal(choosingSlider->value()));
}

void GameManager::ChooseLevelBtn() {
    if (!choosingSlider) return;
    // Not saved here: the next save by anyone makes it durable.
    Prefs::SetInt(progress_keys::kCurrentLevel, static_cast<int>(choosingSlider->value()));
    // The reload runs Awake again, which reads the progress afresh; currentLevel is left alone
    // here.
    SceneManager::LoadScene(SceneManager::activeSceneIndex());
}

// ---- player weapons ----------------------------------------------------------------------

bool GameManager::TakeWeapon(bool state, int price, const Ref<GameObject>& blocker) {
    // The blocker is the other weapon: while it is out, this one can be neither taken nor put
    // away. Taking costs the price and fails without enough coins, before anything is charged;
    // putting away is free.
    if (IsActive(blocker)) return false;
    if (state) {
        if (coinCount < price) return false;
        ChangeCoin(-price);
    }
    return true;
}

// Nothing is switched if TakeWeapon refuses. The weapon's button runs opposite to the rest, so it
// shows while the gun is not in use. The crosshair is shared with the rocket, which works because
// the two cannot be out together.
void GameManager::GunState(bool state) {
    if (!TakeWeapon(state, kGunPrice, playerRocket)) return;
    SetActive(playerGun, state);
    SetActive(gunCrosshair, state);
    SetActive(fireButton, state);
    SetActive(bulletHolder, state);
    SetActive(gunButton, !state);
}

void GameManager::RocketState(bool state) {
    if (!TakeWeapon(state, kRocketPrice, playerGun)) return;
    SetActive(playerRocket, state);
    SetActive(gunCrosshair, state);
    SetActive(fireButtonRocket, state);
    SetActive(RocketTimer, state);
    SetActive(RocketButton, !state);
}

// ---- tutorial and battle helpers ---------------------------------------------------------

void GameManager::TutPartsState(int n, bool state) { SetActive(EntryOrNull(tutParts, n), state); }

void GameManager::UIblockerInGameState(bool state) { SetActive(uiBlockerInGame, state); }

void GameManager::ResetTimer() {
    // There is no spawner until PrepareLevel has looked for one, so a call from the menu does
    // nothing.
    if (currentEnemySpawner) currentEnemySpawner->ResetLongTimer();
}

void GameManager::Reflect(TypeBuilder<GameManager>& r) {
    r.Order(-100);
    r.Field("coinCount", &GameManager::coinCount)
        .Field("moneyCount", &GameManager::moneyCount)
        .Field("tutIndex", &GameManager::tutIndex)
        .Field("mainGameIsRunning", &GameManager::mainGameIsRunning)
        .Field("tutorial", &GameManager::tutorial)
        .Field("currentLevel", &GameManager::currentLevel)
        .Field("gameIsPaused", &GameManager::gameIsPaused)
        .Field("currentEnemySpawner", &GameManager::currentEnemySpawner)
        .Field("firstCoins", &GameManager::firstCoins)
        .Field("levelMoneyRewards", &GameManager::levelMoneyRewards)
        .Field("levels", &GameManager::levels)
        .Field("paths1", &GameManager::paths1)
        .Field("paths2", &GameManager::paths2)
        .Field("paths3", &GameManager::paths3)
        .Field("lightRots", &GameManager::lightRots)
        .Field("backMusics", &GameManager::backMusics)
        .Field("seasons", &GameManager::seasons)
        .Field("levelTexts", &GameManager::levelTexts)
        .Field("seasonTexts", &GameManager::seasonTexts)
        .Field("cameraFXs", &GameManager::cameraFXs)
        .Field("levelbarSquares", &GameManager::levelbarSquares)
        .Field("passedColor", &GameManager::passedColor)
        .Field("curreltLevelColor", &GameManager::curreltLevelColor)
        .Field("menuCanvas", &GameManager::menuCanvas)
        .Field("menuCamera", &GameManager::menuCamera)
        .Field("game", &GameManager::game)
        .Field("directionalLight", &GameManager::directionalLight)
        .Field("coinCountText", &GameManager::coinCountText)
        .Field("moneyCountText", &GameManager::moneyCountText)
        .Field("fastForwardText", &GameManager::fastForwardText)
        .Field("rewardMoneyText", &GameManager::rewardMoneyText)
        .Field("rewardMoneyTextLose", &GameManager::rewardMoneyTextLose)
        .Field("choosingSliderText", &GameManager::choosingSliderText)
        .Field("pauseObject", &GameManager::pauseObject)
        .Field("playObject", &GameManager::playObject)
        .Field("winPanel", &GameManager::winPanel)
        .Field("losePanel", &GameManager::losePanel)
        .Field("activeStars", &GameManager::activeStars)
        .Field("levelChooser", &GameManager::levelChooser)
        .Field("choosingSlider", &GameManager::choosingSlider)
        .Field("playerGun", &GameManager::playerGun)
        .Field("gunCrosshair", &GameManager::gunCrosshair)
        .Field("fireButton", &GameManager::fireButton)
        .Field("gunButton", &GameManager::gunButton)
        .Field("bulletHolder", &GameManager::bulletHolder)
        .Field("playerRocket", &GameManager::playerRocket)
        .Field("fireButtonRocket", &GameManager::fireButtonRocket)
        .Field("RocketButton", &GameManager::RocketButton)
        .Field("RocketTimer", &GameManager::RocketTimer)
        .Field("tutParts", &GameManager::tutParts)
        .Field("uiBlocker", &GameManager::uiBlocker)
        .Field("uiBlockerInGame", &GameManager::uiBlockerInGame)
        .Field("cardManager", &GameManager::cardManager);
    // Read-only in practice; listed so scripts and the inspector can see them.
    r.Field("cycleCount", &GameManager::cycleCount_)
        .Field("whichSeason", &GameManager::whichSeason_)
        .Field("isFastForward1", &GameManager::isFastForward1_)
        .Field("isFastForward2", &GameManager::isFastForward2_)
        .Field("lastTimeScale", &GameManager::lastTimeScale_)
        .Field("hiddenTap", &GameManager::hiddenTap_)
        .Field("playerBase", &GameManager::playerBase_)
        .Field("currentPath1", &GameManager::currentPath1_)
        .Field("currentPath2", &GameManager::currentPath2_)
        .Field("currentPath3", &GameManager::currentPath3_);
    // Invoke calls PlayBtn, WinDelay, LoseWithDelay and the three tutorial entry steps by these
    // strings, so renaming one here means changing the string at its Invoke, and for the equipping
    // steps at CancelInvoke too.
    r.Method("ChangeCoin", &GameManager::ChangeCoin)
        .Method("ChangeMoney", &GameManager::ChangeMoney)
        .Method("Win", &GameManager::Win)
        .Method("Lose", &GameManager::Lose)
        .Method("GunState", &GameManager::GunState)
        .Method("RocketState", &GameManager::RocketState)
        .Method("TutPartsState", &GameManager::TutPartsState)
        .Method("UIblockerInGameState", &GameManager::UIblockerInGameState)
        .Method("ResetTimer", &GameManager::ResetTimer)
        .Method("PlayBtn", &GameManager::PlayBtn)
        .Method("FastForwardBtn", &GameManager::FastForwardBtn)
        .Method("SettingBtn", &GameManager::SettingBtn)
        .Method("HomeBtn", &GameManager::HomeBtn)
        .Method("RestartBtn", &GameManager::RestartBtn)
        .Method("BackBtn", &GameManager::BackBtn)
        .Method("HiddenBtn", &GameManager::HiddenBtn)
        .Method("ChoosingSliderText", &GameManager::ChoosingSliderText)
        .Method("ChooseLevelBtn", &GameManager::ChooseLevelBtn)
        .Method("WinDelay", &GameManager::WinDelay)
        .Method("LoseWithDelay", &GameManager::LoseWithDelay)
        .Method("PlayTut", &GameManager::PlayTut)
        .Method("EquipCardTut", &GameManager::EquipCardTut)
        .Method("EquipPowerupCardTut", &GameManager::EquipPowerupCardTut)
        .Method("SetLevelbar", &GameManager::SetLevelbar)
        .Method("PrepareLevel", &GameManager::PrepareLevel);
}

}  // namespace game

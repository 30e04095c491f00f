#pragma once
#include <string>
#include <vector>

#include "game/flow/CardRules.h"
#include "game/flow/SavedProgress.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Light.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

class EnemySpawner;
class PlayerBase;

// The hub of the game scene: progress, the level being played, coins and money, time controls,
// the end of a level and the player's weapons.
class GameManager : public BattleFlow {
public:
    using Objects = std::vector<platform::Ref<platform::GameObject>>;
    using Points = std::vector<platform::Ref<platform::Transform>>;
    using Labels = std::vector<platform::Ref<platform::Text>>;

    static constexpr int kMaxLevel = game::kMaxLevel;
    // The note a reload of the game scene carries to play the stored level at once.
    static constexpr const char* kPlayAtOnceNote = "restart";
    // Paid in coins each time a weapon is taken out, not once for good.
    static constexpr int kGunPrice = 50;
    static constexpr int kRocketPrice = 80;
    static constexpr float kWinDelay = 0.8f;
    static constexpr float kLoseDelay = 1.5f;

    // ---- state other components read and write ----
    int coinCount = 100;
    int moneyCount = 0;
    // 0 while no tutorial step has run. PlayTut sets 1, EquipCardTut 9 and EquipPowerupCardTut 13.
    int tutIndex = 0;
    // Must be true for a win or loss to take effect; EndLevel clears it.
    bool mainGameIsRunning = false;
    bool tutorial = false;
    // Counts from 1 and reaches 31 when level 30 is won.
    int currentLevel = 1;
    bool gameIsPaused = false;
    platform::Ref<EnemySpawner> currentEnemySpawner;

    // ---- content: per level ----
    std::vector<int> firstCoins;
    // One entry longer than the other per-level lists, because a win pays the entry of the
    // following level.
    std::vector<int> levelMoneyRewards;
    Objects levels;
    // One parent per level, whose children are the points of that path in order. The entry is null
    // where a level lacks the second or third road.
    Points paths1, paths2, paths3;

    // ---- content: per season ----
    std::vector<platform::Vector3> lightRots;
    // Like the other season lists, indexed by whichSeason_ - 1.
    Objects backMusics;
    Objects seasons;
    Labels levelTexts, seasonTexts;
    Objects cameraFXs;

    // ---- content: screen and scene references ----
    std::vector<platform::Ref<platform::Image>> levelbarSquares;
    platform::Color passedColor = platform::Color::white();
    platform::Color curreltLevelColor = platform::Color::white();
    platform::Ref<platform::GameObject> menuCanvas, menuCamera, game;
    platform::Ref<platform::Light> directionalLight;
    platform::Ref<platform::Text> coinCountText, moneyCountText, fastForwardText, rewardMoneyText, rewardMoneyTextLose,
        choosingSliderText;
    platform::Ref<platform::GameObject> pauseObject, playObject, winPanel, losePanel;
    Objects activeStars;
    platform::Ref<platform::GameObject> levelChooser;
    platform::Ref<platform::Slider> choosingSlider;
    platform::Ref<platform::GameObject> playerGun, gunCrosshair, fireButton, gunButton, bulletHolder;
    platform::Ref<platform::GameObject> playerRocket, fireButtonRocket, RocketButton, RocketTimer;
    Objects tutParts;
    platform::Ref<platform::GameObject> uiBlocker, uiBlockerInGame;
    platform::Ref<CardRules> cardManager;

    void Awake() override;
    void Start() override;
    void Update() override;

    // ---- called by other components ----
    const Points& CurrentPath(int pathIndex) const;
    void ChangeCoin(int changeAmount);
    bool battleRunning() const override { return mainGameIsRunning; }
    void EnemyDied(int value) override { ChangeCoin(value); }
    void BaseDestroyed() override { Lose(); }
    void ChangeMoney(int changeAmount);
    void Win();
    void Lose();
    void GunState(bool state);
    void RocketState(bool state);
    void TutPartsState(int n, bool state);
    void UIblockerInGameState(bool state);
    void ResetTimer();

    // ---- bound to controls ----
    void PlayBtn();
    void FastForwardBtn();
    void SettingBtn();
    void HomeBtn();
    // The way out to the menu, then Play of the stored level at once (the same level after a
    // defeat or from the pause, the next one after a victory).
    void RestartBtn();
    // Escape on the desktop, the browser's back on the web: opens the pause panel, and closes it.
    void BackBtn();
    void HiddenBtn();
    void ChoosingSliderText();
    void ChooseLevelBtn();

    // ---- scheduled steps ----
    void WinDelay();
    void LoseWithDelay();
    void PlayTut();
    void EquipCardTut();
    void EquipPowerupCardTut();

    void SetLevelbar();
    void PrepareLevel();
    void SetCurrentPath1();
    void SetCurrentPath2();
    void SetCurrentPath3();

    int cycleCount() const { return cycleCount_; }
    // Set once the win or lose panel is up: the battle is over, whatever the tutorial says.
    bool levelOver() const { return levelOver_; }
    int whichSeason() const { return whichSeason_; }
    platform::Ref<PlayerBase> playerBase() const { return playerBase_; }
    bool BaseFallen() const;

    static void Reflect(platform::TypeBuilder<GameManager>& r);

private:
    void SetPhysicsStep();
    void CheckContent() const;
    void StartTutorialAfter(const char* step);
    void StartTutorialTriggers();
    bool EquippingTutorialUnfinished() const;
    void EndEquippingTutorial();
    void ShowWeaponButtons();
    void ShowStars();
    void EndLevel(const platform::Ref<platform::GameObject>& panel);
    // The reward entry of a level, or 0 with an error when the content has none.
    int LevelReward(int level) const;
    // Returns whether the caller may switch the weapon's objects; the price has already been taken
    // by then.
    bool TakeWeapon(bool state, int price, const platform::Ref<platform::GameObject>& blocker);

    int cycleCount_ = 0;
    bool levelOver_ = false;
    int whichSeason_ = 1;
    bool isFastForward1_ = false;
    bool isFastForward2_ = false;
    // Meaningful only during a pause: SettingBtn writes it on pausing and reads it on resuming.
    float lastTimeScale_ = 1;
    int hiddenTap_ = 0;
    // Null until PrepareLevel has searched the scene, so readers must check it.
    platform::Ref<PlayerBase> playerBase_;
    Points currentPath1_, currentPath2_, currentPath3_;
};

}  // namespace game

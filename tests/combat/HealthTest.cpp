/*
 * Checks how hits, heals and deaths change the health of enemies, soldiers and the player's base,
 * and what else follows from them: coins, the spawner's count, the army list, the material shown,
 * the health bar and the ragdoll. Health is kept as a fraction from 1 down, and a hit given in
 * points is divided by the maximum, so 100 points against the default 1000 take 0.1. Tests dress a
 * unit with one model and three materials, hit it, and run frames where a timed effect such as the
 * white flash has to end. One bar object is shared by the units a test dresses, so a test hides it
 * again before checking the next unit's effect on it.
 */
#include "CombatFixture.h"
#include "game/cards/CardManager.h"
#include "game/combat/PlayerBase.h"
#include "game/combat/RagdollManager.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"

namespace combat_test {
namespace {

// A model whose look the health components swap, and the three looks.
class HealthTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // The three looks are built alike but are separate objects. Tests compare the pointers, so
        // it is identity, not appearance, that tells normal, white and dead apart.
        normal = std::make_shared<Material>("Flat");
        white = std::make_shared<Material>("Flat");
        dead = std::make_shared<Material>("Flat");
        bar = Make("Bar");
        // The bar starts hidden, so finding it active later proves that a hit showed it.
        bar->SetActive(false);
        attackerObject = Make("Bullet", {0, 1, -5});
        cards = Make("Cards")->AddComponent<CardManager>();
    }
    // Works for enemies, soldiers and the base alike, since it needs just the same field names on
    // each. The model becomes a child of the unit, while the bar stays a separate object at the
    // origin.
    template <class H>
    void Dress(H* health) {
        auto* model = Make("Model", {}, health->gameObject())->template AddComponent<MeshRenderer>();
        model->SetMaterial(normal);
        health->renderes = {model};
        health->normalMat = normal;
        health->whiteMat = white;
        health->deadMat = dead;
        health->healthCanvas = bar;
    }
    template <class H>
    std::shared_ptr<Material> Look(H* health) const {
        return health->renderes[0]->sharedMaterial();
    }
    HealthControllerEnemy* DressedEnemy(int value = 5) {
        HealthControllerEnemy* e = MakeEnemy("Tank", {}, value);
        Dress(e);
        return e;
    }
    HealthController* DressedSoldier() {
        HealthController* s = MakeSoldier("Rifleman");
        Dress(s);
        s->cardManager = cards;
        // The soldier is entered in the army list by hand, so that its death has an entry to
        // remove.
        cards->armyHealthControllers.emplace_back(s);
        return s;
    }
    PlayerBase* MakeBase() {
        auto* base = MakeBody("Base", "Player", {0, 0, -20})->AddComponent<PlayerBase>();
        Dress(base);
        return base;
    }
    Transform* attackerT() const { return attackerObject->transform(); }

    std::shared_ptr<Material> normal, white, dead;
    GameObject* bar = nullptr;
    GameObject* attackerObject = nullptr;
    CardManager* cards = nullptr;
};

TEST_F(HealthTest, EnemyHitToExactlyZeroDiesInOrderAndPaysOnce) {
    HealthControllerEnemy* enemy = DressedEnemy(7);
    EXPECT_EQ(enemy->gameManager.get(), gameManager) << "found at creation";
    EXPECT_EQ(enemy->enemySpawner.get(), spawner);
    bar->SetActive(true);
    // 1000 points are exactly the default maximum, so health lands on 0 and not below it. This
    // pins down that reaching zero already counts as death.
    enemy->ReduceHealth(1000, attackerT(), false);
    EXPECT_TRUE(enemy->isDead);
    EXPECT_EQ(enemy->healthAmount, 0);
    EXPECT_EQ(enemy->attacker.get(), attackerT());
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_EQ(enemy->gameObject()->tag(), "Untagged");
    EXPECT_EQ(gameManager->coinCount, coinsAtStart + 7);
    EXPECT_EQ(spawner->currentEnemiesCount, 9);
    EXPECT_EQ(Look(enemy), normal) << "the killing hit gives no flash";

    // Further hits come both in the same frame and in a later one, with and without the explosion
    // flag. None may pay the 7 coins again, lower the spawner's count below 9 or move health from
    // 0.
    enemy->ReduceHealth(1000, attackerT(), false);
    Tick();
    enemy->ReduceHealth(5, attackerT(), true);
    EXPECT_EQ(gameManager->coinCount, coinsAtStart + 7);
    EXPECT_EQ(spawner->currentEnemiesCount, 9);
    EXPECT_EQ(enemy->healthAmount, 0);
}

TEST_F(HealthTest, EnemyOverkillIsStoredUnclampedAndLastEnemyWinsTheLevel) {
    // With one enemy left in a single wave, this kill brings the count to zero and has to schedule
    // the win.
    spawner->currentEnemiesCount = 1;
    spawner->totalWaves = 1;
    HealthControllerEnemy* enemy = DressedEnemy(3);
    enemy->ReduceHealth(1000000, enemy->transform(), false);
    // 1000000 / 1000 = 1000, so health becomes 1 - 1000 = -999. Code that reads health after a
    // death must cope with negative values.
    EXPECT_FLOAT_EQ(enemy->healthAmount, 1 - 1000.0f);
    EXPECT_EQ(gameManager->coinCount, coinsAtStart + 3);
    EXPECT_TRUE(gameManager->IsInvoking("WinDelay"));
}

TEST_F(HealthTest, SoldierDeathLeavesTheArmyListAndPaysNothing) {
    HealthController* soldier = DressedSoldier();
    HealthController* other = DressedSoldier();
    // 600 points leave 0.4 and the soldier lives; the next 400 use up the rest. The second soldier
    // is there to show that the right entry leaves the list, not just any one.
    soldier->ReduceHealth(600, attackerT(), false);
    EXPECT_FALSE(soldier->isDead);
    soldier->ReduceHealth(400, attackerT(), true);
    EXPECT_TRUE(soldier->isDead);
    EXPECT_EQ(soldier->attacker.get(), attackerT());
    EXPECT_EQ(soldier->gameObject()->tag(), "Untagged");
    ASSERT_EQ(cards->armyHealthControllers.size(), 1u);
    EXPECT_EQ(cards->armyHealthControllers[0].get(), other);
    EXPECT_EQ(gameManager->coinCount, coinsAtStart);
}

// A zero hit changes nothing but still shows the bar and flashes white.
TEST_F(HealthTest, ZeroPointHitFlashesAndShowsTheBar) {
    HealthController* soldier = DressedSoldier();
    soldier->ReduceHealth(0, attackerT(), false);
    EXPECT_EQ(soldier->healthAmount, 1);
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_EQ(Look(soldier), white);
    // Hidden again because the enemy dressed next uses this same bar, which would otherwise still
    // be showing from the soldier's hit.
    bar->SetActive(false);
    HealthControllerEnemy* enemy = DressedEnemy();
    enemy->ReduceHealth(0, attackerT(), false);
    EXPECT_EQ(enemy->healthAmount, 1);
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_EQ(Look(enemy), white);
}

TEST_F(HealthTest, HitsAreInHitPointsOfTheCurrentMaximumAndShownOnTheBar) {
    HealthControllerEnemy* enemy = DressedEnemy();
    auto* line = Make("Line")->AddComponent<Image>();
    enemy->healthLine = line;
    enemy->ReduceHealth(100, attackerT(), false);
    EXPECT_FLOAT_EQ(enemy->healthAmount, 0.9f);
    EXPECT_FLOAT_EQ(line->fillAmount(), 0.9f);
    // Changing the maximum does not rescale the stored fraction. Health stays at 0.9, and the next
    // 100 points now weigh 100 / 200 = 0.5, which leaves 0.4.
    enemy->maxHealth = 200;
    enemy->ReduceHealth(100, attackerT(), false);
    EXPECT_FLOAT_EQ(enemy->healthAmount, 0.4f);
}

TEST_F(HealthTest, TwoHitsApartRestoreOnceFromTheFirst) {
    HealthControllerEnemy* enemy = DressedEnemy();
    enemy->ReduceHealth(1, attackerT(), false);
    float first = Time::time();
    RunFor(0.05f);
    enemy->ReduceHealth(1, attackerT(), false);
    EXPECT_EQ(Look(enemy), white);
    // The second hit came 0.05 s after the first, yet the normal look is back 0.1 s after the
    // first. A later hit therefore does not prolong the flash.
    RunUntil(first + 0.1f);
    EXPECT_EQ(Look(enemy), normal) << "the first hit's restore";
    // Runs past 0.15 s, when a restore counted from the second hit would be due, to see that the
    // look stays normal.
    RunFor(0.1f);
    EXPECT_EQ(Look(enemy), normal);
}

TEST_F(HealthTest, RestoreDueAfterDeathKeepsTheDeadLook) {
    HealthController* soldier = DressedSoldier();
    soldier->ReduceHealth(500, attackerT(), false);
    // Stops halfway through the 0.1 s flash, so the first hit's restore is still pending when the
    // soldier dies.
    RunFor(0.05f);
    soldier->ReduceHealth(500, attackerT(), false);
    soldier->DeadMat();  // what the unit's own controller does when it notices the death
    // Long enough for the pending restore to come due. If it ignored the death, it would put the
    // normal material back over the dead one.
    RunFor(0.2f);
    EXPECT_EQ(Look(soldier), dead);

    HealthControllerEnemy* enemy = DressedEnemy();
    enemy->ReduceHealth(500, attackerT(), false);
    // Here both hits fall in the same frame, so the restore is pending from the very moment of
    // death.
    enemy->ReduceHealth(500, attackerT(), false);
    enemy->DeadMat();
    RunFor(0.2f);
    EXPECT_EQ(Look(enemy), dead);
}

TEST_F(HealthTest, HealIsCappedAtFullAndIgnoresDeath) {
    HealthController* soldier = DressedSoldier();
    auto* particle = Make("HealFx");
    particle->SetActive(false);
    soldier->healParticle = particle;
    soldier->ReduceHealth(50, attackerT(), false);
    EXPECT_FLOAT_EQ(soldier->healthAmount, 0.95f);
    // The hit has just shown the bar, so it is hidden to make a change by the heal visible.
    bar->SetActive(false);
    // The heal is worth 100 / 1000 = 0.1, and 0.95 + 0.1 would be 1.05 without the cap.
    soldier->Heal(100);
    EXPECT_EQ(soldier->healthAmount, 1);
    EXPECT_TRUE(particle->activeSelf());
    EXPECT_FALSE(bar->activeSelf()) << "a heal does not show the bar";
}

TEST_F(HealthTest, AfterTheLevelEndsOnlyEnemiesTakeDamage) {
    HealthController* soldier = DressedSoldier();
    HealthControllerEnemy* enemy = DressedEnemy();
    PlayerBase* base = MakeBase();
    // This flag is what shields soldiers and the base. The soldier's 5000 points would otherwise
    // kill him five times over, while the enemy still loses its 0.1.
    gameManager->mainGameIsRunning = false;
    soldier->ReduceHealth(5000, attackerT(), false);
    base->ReduceHealth(100);
    enemy->ReduceHealth(100, attackerT(), false);
    EXPECT_EQ(soldier->healthAmount, 1);
    EXPECT_FALSE(soldier->isDead);
    EXPECT_EQ(base->healthAmount, 1);
    EXPECT_EQ(Look(base), normal);
    EXPECT_FLOAT_EQ(enemy->healthAmount, 0.9f);
}

TEST_F(HealthTest, BaseHitByOnePointStandsJustBelowHalfAfterFiveAndFallsAtTheTenth) {
    PlayerBase* base = MakeBase();
    auto* slider = Make("Slider")->AddComponent<Slider>();
    base->slider = slider;
    // The bounds below set one hit at a tenth or a hair more: five hits end between 0.49 and 0.5,
    // and ten end between -0.001 and 0. A strict check for exactly zero would miss this fall.
    for (int i = 0; i < 5; ++i) base->ReduceHealth(1);
    EXPECT_LT(base->healthAmount, 0.5f);
    EXPECT_GT(base->healthAmount, 0.49f);
    EXPECT_FLOAT_EQ(slider->value(), base->healthAmount);
    for (int i = 0; i < 4; ++i) base->ReduceHealth(1);
    EXPECT_FALSE(base->isDead);
    EXPECT_FALSE(gameManager->IsInvoking("LoseWithDelay"));
    base->ReduceHealth(1);
    EXPECT_TRUE(base->isDead);
    EXPECT_LT(base->healthAmount, 0);
    EXPECT_GT(base->healthAmount, -0.001f);
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_TRUE(gameManager->IsInvoking("LoseWithDelay"));
    EXPECT_EQ(base->gameObject()->tag(), "Player") << "the base keeps its tag";
    // An eleventh hit that counted would take health to about -0.1, well outside the bound.
    base->ReduceHealth(1);
    EXPECT_LT(base->healthAmount, 0);
    EXPECT_GT(base->healthAmount, -0.001f) << "ignored once fallen";
}

TEST_F(HealthTest, BaseFlashAlwaysRestores) {
    PlayerBase* base = MakeBase();
    base->ReduceHealth(1);
    EXPECT_EQ(Look(base), white);
    RunFor(0.12f);
    EXPECT_EQ(Look(base), normal);
}

TEST_F(HealthTest, BaseBarStaysUpFourSecondsAfterTheLastHit) {
    PlayerBase* base = MakeBase();
    float start = Time::time();
    base->ReduceHealth(1);
    EXPECT_TRUE(bar->activeSelf());
    // Hits land at 0, 2 and 3 s, each restarting the four seconds. The bar is thus due to go at 3
    // + 4 = 7 s, checked just before and just after; a timer running from the first hit would have
    // hidden it at 4 s.
    RunUntil(start + 2);
    base->ReduceHealth(1);
    RunUntil(start + 3);
    base->ReduceHealth(1);
    RunUntil(start + 6.9f);
    EXPECT_TRUE(bar->activeSelf());
    RunUntil(start + 7.1f);
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_EQ(base->showDelta, 0);
}

TEST_F(HealthTest, BarsTurnToTheCameraEveryFrame) {
    auto* camera = Make("Camera", {0, 10, -10})->AddComponent<Camera>();
    HealthControllerEnemy* enemy = DressedEnemy();
    enemy->gameCamera = camera;
    Tick();
    Vector3 toCamera = (Vector3{0, 10, -10} - bar->transform()->position()).normalized();
    Vector3 facing = bar->transform()->forward();
    // Both vectors have length 1, so a dot product of 1 means that the bar faces straight at the
    // camera.
    EXPECT_NEAR(Vector3::Dot(toCamera, facing), 1, 1e-4f) << "turned while hidden too";
}

TEST_F(HealthTest, DeathHandsTheBodyToTheRagdollAfterUntagging) {
    HealthControllerEnemy* enemy = DressedEnemy();
    GameObject* model = Make("Ragdoll", {}, enemy->gameObject());
    auto* pelvis = model->AddComponent<Rigidbody>();
    auto* ragdoll = model->AddComponent<RagdollManager>();
    ragdoll->pelvisRb = pelvis;
    ragdoll->attackerPower = 10;
    ragdoll->upPower = 3;
    ragdoll->noAnimator = true;
    enemy->ragdollManager = ragdoll;
    // One frame lets the ragdoll take hold of the pelvis as a kinematic body, so the death that
    // follows has something to release.
    Tick();
    EXPECT_TRUE(pelvis->isKinematic);
    enemy->ReduceHealth(1000, attackerT(), true);
    EXPECT_FALSE(pelvis->isKinematic);
    // With attackerPower 10 and upPower 3 the expected upward speed is 10 * 3 = 30. It is read
    // before another frame runs, so gravity has not yet changed it.
    EXPECT_NEAR(pelvis->velocity.y, 30, 1e-4f) << "the explosion flag is passed on";
    EXPECT_TRUE(ragdoll->IsInvoking("FreezeRagdoll"));
}

}  // namespace
}  // namespace combat_test

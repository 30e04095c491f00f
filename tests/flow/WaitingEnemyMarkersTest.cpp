/*
 * Runs WaitingEnemyMarkers frame by frame and reads back which enemies its arrows point at. A test
 * places enemies, sets the spawner's flags by hand, calls Tick and compares Pointed() with the
 * transforms it expects. Arrows are due only when the spawner is neither spawning nor out of waves
 * and no living enemy is in view; then each living enemy gets one.
 */
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "game/combat/HealthControllerEnemy.h"
#include "game/flow/EnemySpawner.h"
#include "game/flow/WaitingEnemyMarkers.h"
#include "platform/fx/OffScreenIndicator.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace game {
namespace {

using namespace platform;

// A camera at the origin looking down +z; enemies at z 10 are in view when |x| is small.
class WaitingEnemyMarkersTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        Screen::Reset();
        Spawn<Camera>("Main Camera")->gameObject()->SetTag("MainCamera");
        gm = Spawn<GameManager>("GameManager");
        // The spawner's own frame is not under test: its state is set by hand.
        spawner = Hidden("Level")->AddComponent<EnemySpawner>();
        spawner->spawning = false;
        gm->currentEnemySpawner = spawner;
        markers = Spawn<WaitingEnemyMarkers>("WaitingMarkers");
    }
    HealthControllerEnemy* Enemy(Vector3 at) {
        auto* health = Spawn<HealthControllerEnemy>("Enemy");
        health->transform()->SetPosition(at);
        Make("Arrow", health->gameObject())->AddComponent<OffScreenIndicator>()->SetEnabled(false);
        return health;
    }
    std::vector<Transform*> Pointed() {
        std::vector<Transform*> out;
        // Showing() covers the whole scene, enemies' own arrows included, so only direct children
        // of the markers object are kept. Its order is kept too, and the vector comparisons in the
        // tests depend on it.
        for (OffScreenIndicator* i : OffScreenIndicator::Showing(scene()))
            if (i->transform()->parent() == markers->transform()) out.push_back(i->target.get());
        return out;
    }

    GameManager* gm = nullptr;
    EnemySpawner* spawner = nullptr;
    WaitingEnemyMarkers* markers = nullptr;
};

TEST_F(WaitingEnemyMarkersTest, PointsAtEveryLivingEnemyOnceTheWaveIsInAndNoneIsInView) {
    HealthControllerEnemy* jeep = Enemy({-200, 0, 10});
    // Straight behind the camera: x is 0, yet it must count as out of view.
    HealthControllerEnemy* heli = Enemy({0, 0, -30});
    Enemy({300, 0, 10})->isDead = true;
    Tick();
    EXPECT_EQ((std::vector<Transform*>{jeep->transform(), heli->transform()}), Pointed());
    // The markers are their own: the enemies' first-clone arrows stay as the spawner left them.
    EXPECT_FALSE(jeep->GetComponentInChildren<OffScreenIndicator>(true)->enabled());
}

TEST_F(WaitingEnemyMarkersTest, ShowNothingWhileTheWaveIsStillComing) {
    Enemy({-200, 0, 10});
    spawner->spawning = true;
    Tick();
    EXPECT_TRUE(Pointed().empty());
    spawner->spawning = false;
    spawner->noMoreWaves = true;
    Tick();
    EXPECT_TRUE(Pointed().empty()) << "the level is won";
}

TEST_F(WaitingEnemyMarkersTest, AnEnemyInViewHidesThemAndTheyComeBackWhenItDies) {
    HealthControllerEnemy* far = Enemy({-200, 0, 10});
    HealthControllerEnemy* near = Enemy({0, 0, 10});
    Tick();
    EXPECT_TRUE(Pointed().empty());
    // Only the flag changes; the object still stands in view at z 10, so a dead enemy must not
    // count as seen.
    near->isDead = true;
    Tick();
    EXPECT_EQ(std::vector<Transform*>{far->transform()}, Pointed());
    far->transform()->SetPosition({1, 0, 10});
    Tick();
    EXPECT_TRUE(Pointed().empty()) << "it walked into view";
}

TEST_F(WaitingEnemyMarkersTest, ReusesItsMarkersFromWaveToWave) {
    HealthControllerEnemy* a = Enemy({-200, 0, 10});
    HealthControllerEnemy* b = Enemy({200, 0, 10});
    Tick();
    ASSERT_EQ(2u, Pointed().size());
    // Covers both ways an enemy can drop out: a is destroyed, b stays in the scene but is dead.
    // The two markers made for them must serve c, so the list stays at 2 instead of growing to 3.
    Destroy(a->gameObject());
    b->isDead = true;
    HealthControllerEnemy* c = Enemy({0, 0, -50});
    Tick();
    EXPECT_EQ(std::vector<Transform*>{c->transform()}, Pointed());
    EXPECT_EQ(2u, markers->markers.size());
}

}  // namespace
}  // namespace game

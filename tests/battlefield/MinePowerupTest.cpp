// The mine powerup: a paid press lights the level's places, a tap on a lit marker lays one mine
// there and puts the markers out; other taps change nothing.
#include "BattlefieldFixture.h"
#include "game/combat/Enabler.h"
#include "game/combat/MineController.h"
#include "game/command/MinePlaceFinder.h"
#include "game/command/MinePlaceState.h"
#include "game/command/MinePowerup.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"

namespace battlefield_test {
namespace {

// Lays out three levels of mine places and three markers, then lets tests press the powerup button
// and tap the screen. Lit reads which markers are showing and Laid collects the mines on the
// field.
class MinePowerupTest : public BattlefieldTest {
protected:
    void SetUp() override {
        BattlefieldTest::SetUp();
        GameObject* eye = Make("Camera", {0, 30, -20});
        eye->SetTag("MainCamera");
        eye->transform()->SetRotation(Quaternion::Euler(50, 0, 0));
        camera = eye->AddComponent<Camera>();
        mines = Make("MinePowerup")->AddComponent<MinePowerup>();
        mines->gameManager = gameManager;
        // All bits set, so taps are not filtered by layer and the markers need none of their own.
        mines->layer = ~0;
        // The template stays inactive and is not among the mines Laid finds; the tests count on an
        // empty list before the first tap.
        GameObject* mine = MakeInactive("Mine");
        mine->AddComponent<SphereCollider>()->isTrigger = true;
        mine->AddComponent<MineController>();
        mines->mine = mine;
        // Level 1 has one place, level 2 none, level 3 two.
        const std::vector<std::vector<Vector3>> levels{{{0, 0, 10}}, {}, {{6, 0, 8}, {-6, 0, 12}}};
        // Finders are stored from index 0, so level 3 reads entry 2. Level 2 has a finder without
        // children, which is a different case from a level that has no finder.
        for (size_t l = 0; l < levels.size(); ++l) {
            GameObject* finder = Make("Finder" + std::to_string(l + 1));
            for (size_t p = 0; p < levels[l].size(); ++p) Make("Place" + std::to_string(p), levels[l][p], finder);
            mines->placeFinder.emplace_back(finder->AddComponent<MinePlaceFinder>());
        }
        // One marker more than the largest level has places, so a marker that must stay dark can
        // always be checked.
        for (int i = 0; i < 3; ++i) {
            GameObject* marker = MakeInactive("Marker" + std::to_string(i), {0, -50, 0});
            marker->AddComponent<MinePlaceState>();
            // The tag sits on the marker's collider, a child of the marker.
            GameObject* ring = Make("Ring", {0, -50, 0}, marker);
            ring->SetTag("Mine");
            ring->AddComponent<SphereCollider>()->radius = 1;
            mines->mineParticles.emplace_back(marker->transform());
        }
        Tick();
    }
    void Tap(Vector3 world) {
        Tick();  // the player looks before tapping
        Vector3 s = camera->WorldToScreenPoint(world);
        Input::MouseMove({s.x, s.y});
        Input::MouseButton(0, true);
        Tick();
        // The release gets a tick of its own, so the next Tap counts as a new press.
        Input::MouseButton(0, false);
        Tick();
    }
    bool Lit(int i) { return mines->mineParticles[static_cast<size_t>(i)]->gameObject()->activeSelf(); }
    std::vector<MineController*> Laid() { return scene_->FindObjectsOfType<MineController>(); }

    Camera* camera = nullptr;
    MinePowerup* mines = nullptr;
};

TEST_F(MinePowerupTest, EveryPressIsPaidAndATapOnALitMarkerLaysOneMineThere) {
    gameManager->currentLevel = 3;
    // One coin below the price of 20, so the press must take nothing and light nothing. The 60 set
    // later pays for two presses and leaves 60 - 40 = 20 for the last one.
    gameManager->coinCount = 19;
    mines->MinePowerupBtn();
    EXPECT_EQ(gameManager->coinCount, 19);
    EXPECT_FALSE(mines->placesAreSet);
    EXPECT_FALSE(Lit(0));

    gameManager->coinCount = 60;
    mines->MinePowerupBtn();
    mines->MinePowerupBtn();
    EXPECT_EQ(gameManager->coinCount, 20) << "two presses before a tap cost twice";
    ASSERT_EQ(mines->places.size(), 2u) << "level 3 uses the third finder";
    EXPECT_TRUE(Lit(0) && Lit(1));
    EXPECT_FALSE(Lit(2)) << "beyond the level's places";
    Vector3 second = mines->mineParticles[1]->position();
    // The place is at (-6, 0, 12); its marker is set half a unit above it, and the mine is then
    // laid at the marker's position.
    EXPECT_NEAR(Vector3::Distance(second, {-6, 0.5f, 12}), 0, 1e-4f);
    EXPECT_EQ(mines->mineParticles[1]->GetComponent<MinePlaceState>()->placeIndex, 1);

    Tap({20, 0, 30});
    EXPECT_TRUE(Lit(0) && Lit(1)) << "a tap on nothing leaves the markers lit";
    EXPECT_TRUE(Laid().empty());

    Tap(second);
    ASSERT_EQ(Laid().size(), 1u);
    EXPECT_NEAR(Vector3::Distance(Laid()[0]->transform()->position(), second), 0, 1e-4f);
    EXPECT_FALSE(Lit(0) || Lit(1));
    Tap(second);
    EXPECT_EQ(Laid().size(), 1u) << "the markers are out";

    mines->MinePowerupBtn();
    EXPECT_EQ(gameManager->coinCount, 0);
    Tap(second);
    EXPECT_EQ(Laid().size(), 2u) << "a place that holds a mine is lit again";
}

TEST_F(MinePowerupTest, ALevelWithoutPlacesOrWithoutAFinderTakesTheCoinsAndLightsNothing) {
    gameManager->coinCount = 100;
    gameManager->currentLevel = 2;
    mines->MinePowerupBtn();
    EXPECT_EQ(gameManager->coinCount, 80);
    EXPECT_FALSE(Lit(0));

    // Cleared so that the next press has to set the places again, this time for a level the list
    // of three finders does not reach.
    mines->placesAreSet = false;
    gameManager->currentLevel = 7;  // content with no finder for the level
    mines->MinePowerupBtn();
    EXPECT_EQ(gameManager->coinCount, 60);
    EXPECT_FALSE(Lit(0));
    // The absent finder is logged and does not stop the press: the price is still taken, 80 - 20 =
    // 60, and a further press takes it to 40.
    EXPECT_TRUE(Debug::Contains("placeFinder has no entry for level 7"));
    mines->MinePowerupBtn();
    EXPECT_EQ(gameManager->coinCount, 40);
}

TEST_F(MinePowerupTest, ALaidMineGoesOffUnderAnEnemyOnly) {
    gameManager->currentLevel = 1;
    gameManager->coinCount = 20;
    mines->MinePowerupBtn();
    Tap(mines->mineParticles[0]->position());
    ASSERT_EQ(Laid().size(), 1u);
    MineController* laid = Laid()[0];
    // Set on the laid copy because the template has none; it has to be in place before the enemy
    // arrives.
    laid->mineHits = Make("Blasts")->AddComponent<Enabler>();
    // The friend stands on the same place as the tank does later, so only the tag differs between
    // the body that leaves the mine alone and the one that sets it off.
    MakeBody("Friend", "Soldier", {0, 0, 10});
    Tick(3);
    EXPECT_TRUE(laid->gameObject()->activeSelf());
    MakeBody("Tank", "Enemy", {0, 0, 10});
    Tick(3);
    EXPECT_FALSE(laid->gameObject()->activeSelf());
}

}  // namespace
}  // namespace battlefield_test

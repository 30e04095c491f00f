// What the autoplay player knows of the enemies: only what the main view and the minimap show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/Sight.h"
#include "game/GameModule.h"
#include "game/combat/HealthControllerEnemy.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "support/SceneFixture.h"

namespace {

using namespace platform;
using roadhold::SeenEnemies;
using roadhold::Sighting;

class SightTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        game::RegisterAllModules();
        // A fixed size keeps the pixel arithmetic stable: the map's rect below is 192 by 187.2
        // pixels.
        Screen::SetSize(1280, 720);
        // The view looks straight down on the ground round the base from 30 m up: about ±19 m
        // across and ±11 m deep. The map looks down on 80 m around (0, 50) in a corner widget.
        view = Spawn<Camera>("View");
        view->fieldOfView = 40;
        view->transform()->SetPositionAndRotation({0, 30, 0}, Quaternion::Euler(90, 0, 0));
        map = Spawn<Camera>("Map");
        map->orthographic = true;
        // Half the height of the view, so the map covers 80 m from top to bottom.
        map->orthographicSize = 40;
        map->rect = {0.8f, 0.4f, 0.15f, 0.26f};
        map->transform()->SetPositionAndRotation({0, 100, 50}, Quaternion::Euler(90, 0, 0));
    }
    void TearDown() override {
        SceneFixture::TearDown();
        // The screen size is global and would otherwise carry over into later tests.
        Screen::Reset();
    }
    // A dead enemy keeps its tag and its place; just its flag and health tell it from a living
    // one.
    game::HealthControllerEnemy* Enemy(const std::string& name, Vector3 at, bool dead = false) {
        auto* e = Spawn<game::HealthControllerEnemy>(name);
        e->gameObject()->SetTag("Enemy");
        e->transform()->SetPosition(at);
        e->isDead = dead;
        e->healthAmount = dead ? 0.0f : 1.0f;
        return e;
    }
    // Finds a sighting by the address of the enemy. The result points into seen, so it holds as
    // long as that vector is left alone.
    static const Sighting* Of(const std::vector<Sighting>& seen, const void* who) {
        auto it = std::find_if(seen.begin(), seen.end(), [&](const Sighting& s) { return s.who == who; });
        return it == seen.end() ? nullptr : &*it;
    }

    Camera* view = nullptr;
    Camera* map = nullptr;
};

TEST_F(SightTest, TheViewShowsExactPlacesTheMapOnlyItsPixelsAndNothingElseIsKnown) {
    // Each enemy tests one case. The helicopter is in the view but off the map, which covers z
    // from 10 to 90. The jeep at z = 61.7 is on the map but far outside the view's 11 m.
    auto* inView = Enemy("Helicopter", {2, 5, 3});
    auto* onMap = Enemy("Jeep", {5.3f, 1.2f, 61.7f});
    auto* nowhere = Enemy("FarJeep", {300, 0, 300});
    // Well inside the view, so being dead is all that can hide it.
    auto* dead = Enemy("Wreck", {-1, 0, -1}, true);
    std::vector<Sighting> seen = SeenEnemies(scene(), *view, map);
    ASSERT_EQ(seen.size(), 2u);

    const Sighting* a = Of(seen, inView);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->onScreen);
    EXPECT_FLOAT_EQ(a->at.y, 5) << "the view shows a helicopter's height";

    const Sighting* b = Of(seen, onMap);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->onScreen);
    EXPECT_EQ(b->at.y, 0) << "the map looks straight down: no height";
    // Metres per map pixel: 80 m over 187.2 pixels is about 0.43 m.
    const float pixel = 80.0f / (0.26f * 720);
    EXPECT_LE(Vector3::Distance(b->at, {5.3f, 0, 61.7f}), pixel) << "within a map pixel";
    EXPECT_NE(b->at.x, 5.3f) << "the map's pixel, not the enemy's own place";

    EXPECT_EQ(Of(seen, nowhere), nullptr);
    EXPECT_EQ(Of(seen, dead), nullptr);
}

TEST_F(SightTest, WithoutAMapOnlyTheViewCounts) {
    // On ground the map would cover, so it goes unseen here just because no map is passed.
    Enemy("Jeep", {5, 0, 60});
    auto* close = Enemy("Tank", {0, 0, 5});
    std::vector<Sighting> seen = SeenEnemies(scene(), *view, nullptr);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].who, close);
}

}  // namespace

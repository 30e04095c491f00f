// The shipped forces fighting on a level's own ground, base and flags: every attack the rules let
// land does land, the attacks the rules make harmless stay harmless, and the content wiring that
// once kept shots from landing (the base in the line of fire, pools riding on their vehicles, a
// trooper aiming over the units) stays mended.
#include <cmath>
#include <string>

#include "game/cards/CardManager.h"
#include "game/combat/BulletControllerPlayer.h"
#include "game/combat/BulletManagerEnemy.h"
#include "game/combat/Enabler.h"
#include "game/combat/HealthController.h"
#include "game/combat/HealthControllerEnemy.h"
#include "game/combat/PlayerBase.h"
#include "game/combat/PropController.h"
#include "game/command/CameraMinimap.h"
#include "game/command/PlayerGun.h"
#include "game/enemies/CarNavigationWithoutRigidbody.h"
#include "game/enemies/RiflemanControllerEnemy.h"
#include "game/enemies/RocketmanControllerEnemy.h"
#include "game/enemies/TankControllerEnemy.h"
#include "game/enemies/VehicleControllerEnemy.h"
#include "game/flow/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Image.h"
#include "support/ContentFixture.h"

namespace battlefield_test {
namespace {

// The ground, the flags and the base of a level, where every level has them.
class LevelGroundTest : public ShippedContentTest {
protected:
    void SetUp() override {
        ShippedContentTest::SetUp();
        Place("scenery/ground", {0, -0.5f, 32});
        Place("scenery/field_flags", {});
        base = Place("scenery/base", {0, 1.5f, 0});
    }
    GameObject* base = nullptr;
};

// Health as a fraction of the full amount, whichever side the object fights on.
float Health(GameObject* go) {
    if (auto* h = go->GetComponent<HealthControllerEnemy>()) return h->healthAmount;
    if (auto* h = go->GetComponent<HealthController>()) return h->healthAmount;
    return NAN;
}

// Road enemies stand where they are put: no road is given here.
void Halt(GameObject* enemy) {
    if (auto* c = enemy->GetComponent<TankControllerEnemy>()) c->speed = 0;
    if (auto* c = enemy->GetComponent<VehicleControllerEnemy>()) c->speed = 0;
    if (auto* c = enemy->GetComponent<RiflemanControllerEnemy>()) c->speed = 0;
}

TEST_F(LevelGroundTest, ThePlayersShotsFromTheGunsPivotPassTheirOwnBase) {
    GameObject* bullets = Place("combat/bullets/soldier_bullets", {});
    int mask = bullets->transform()->Find("Template")->gameObject()->GetComponent<BulletControllerPlayer>()->layerMask;
    GameObject* tank = Place("enemies/tank", {6, 0, 8});
    Halt(tank);
    Tick();
    // The gun's pivot stands above and behind the base; every road ends in front of it, so a
    // shot at an enemy close ahead and aside grazes the base's box.
    Vector3 pivot{0, 6, -2};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(pivot, (Vector3{6, 1, 8} - pivot).normalized(), 100, mask, hit));
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->gameObject(), tank) << "stopped on " << hit.collider->gameObject()->name();
}

TEST_F(LevelGroundTest, TheSupplyTruckDrivesOnTheGroundPastTheFlagsAndTheBase) {
    GameObject* truck = scene_->Find("/FieldFlags/SupplyTruck");
    ASSERT_NE(truck, nullptr);
    float highest = -INFINITY;
    for (int i = 0; i < 60 * 6; ++i) {
        Tick();
        highest = std::max(highest, truck->transform()->position().y);
    }
    EXPECT_LT(highest, 0.5f) << "the truck rode up on a trigger volume";
}

TEST_F(LevelGroundTest, ARocketTrooperFiresAtAUnitInHisLineToTheBase) {
    GameObject* trooper = Place("enemies/rocketman", {0, 0, 29}, Quaternion::Euler(0, 180, 0));
    Tick(30);
    Place("army/rifleman", {0, 0, 19});
    auto* c = trooper->GetComponent<RocketmanControllerEnemy>();
    for (int i = 0; i < 60 * 6 && c->bulletManager->bulletIndex == 0; ++i) Tick();
    EXPECT_GT(c->bulletManager->bulletIndex, 0) << "his line of fire passed over the unit";
}

class MovingPoolTest : public LevelGroundTest, public ::testing::WithParamInterface<const char*> {};

// Pools parent their clones; a pool riding on the vehicle would carry every shot in flight along.
TEST_P(MovingPoolTest, TheVehiclesBulletsFlyInTheWorld) {
    GameObject* vehicle = Place(std::string("enemies/") + GetParam(), {0, 0, 30});
    Tick(3);
    auto* pool = scene_->FindObjectOfType<BulletManagerEnemy>();
    ASSERT_NE(pool, nullptr);
    EXPECT_FALSE(pool->transform()->IsChildOf(vehicle->transform()));
    ASSERT_FALSE(pool->bullets.empty());
    for (const auto& b : pool->bullets) EXPECT_FALSE(b->transform()->IsChildOf(vehicle->transform()));
}

INSTANTIATE_TEST_SUITE_P(Vehicles, MovingPoolTest, ::testing::Values("hummer", "carrier", "tank"));

TEST_F(LevelGroundTest, APoolThatLeftItsVehicleGoesWithIt) {
    GameObject* jeep = Place("enemies/hummer", {0, 0, 30});
    Tick(3);
    ASSERT_NE(scene_->FindObjectOfType<BulletManagerEnemy>(), nullptr);
    scene_->Destroy(jeep);
    Tick(2);
    EXPECT_EQ(scene_->FindObjectOfType<BulletManagerEnemy>(), nullptr);
}

class DeadBodyTest : public LevelGroundTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DeadBodyTest, ADeadUnitThrownUpFallsBackBeforeItSinks) {
    GameObject* unit = Place(std::string("army/") + GetParam(), {0, 0, 20});
    GameObject* killer = Make("Killer", {0, 0, 30});
    Tick(3);
    unit->GetComponent<HealthController>()->ReduceHealth(1e6f, killer->transform(), true);
    float highest = -INFINITY;
    for (int i = 0; i < 60 * 3; ++i) {
        Tick();
        highest = std::max(highest, unit->transform()->position().y);
    }
    // The death throw lifts the body; without gravity it would hang 5 m up until it sinks.
    EXPECT_LT(highest, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Army, DeadBodyTest, ::testing::Values("antitank", "rocket_launcher"));

TEST_F(LevelGroundTest, FragmentsOfABrokenPropFreezeOnTheGround) {
    GameObject* crate = Place("combat/props/crate", {4, 0, 10});
    Tick();
    crate->GetComponent<PropController>()->Explode(false);
    Tick(60 * 7);
    // A fragment frozen by its landing also drops its collider; the prop's own stop does not.
    for (const char* piece : {"Fragments/P0", "Fragments/P3"}) {
        auto* c = crate->transform()->Find(piece)->gameObject()->GetComponent<Collider>();
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->enabled()) << piece << " never met the ground";
    }
}

// One row of the engagement table: who attacks whom, where, and what the rules say comes of it.
enum class Outcome { Damages, Harmless };

struct Engagement {
    const char* rule;
    const char* attacker;
    Vector3 attackerAt;
    const char* target;
    Vector3 targetAt;
    float seconds;
    Outcome outcome;
};

void PrintTo(const Engagement& e, std::ostream* os) { *os << e.attacker << " on " << e.target; }

class EngagementTest : public LevelGroundTest, public ::testing::WithParamInterface<Engagement> {
protected:
    // Friends face up the field, enemies face the base.
    GameObject* Put(const char* prefab, Vector3 at) {
        bool enemy = std::string(prefab).rfind("enemies/", 0) == 0;
        GameObject* go = Place(prefab, at, Quaternion::Euler(0, enemy ? 180.0f : 0.0f, 0));
        if (go && enemy) Halt(go);
        return go;
    }
};

TEST_P(EngagementTest, TheAttackLandsAsTheRulesSayAndSparesTheBase) {
    const Engagement& e = GetParam();
    GameObject* attacker = Put(e.attacker, e.attackerAt);
    ASSERT_NE(attacker, nullptr);
    Tick(30);  // the attacker's pools fill before the fight begins
    GameObject* target = Put(e.target, e.targetAt);
    ASSERT_NE(target, nullptr);
    float before = Health(target);
    auto* basement = base->GetComponent<PlayerBase>();
    float baseBefore = basement->healthAmount;
    RunFor(e.seconds);
    if (e.outcome == Outcome::Damages)
        EXPECT_LT(Health(target), before) << e.rule << ": no damage in " << e.seconds << " s";
    else
        EXPECT_EQ(Health(target), before) << e.rule << ": the attack should deal nothing";
    EXPECT_EQ(basement->healthAmount, baseBefore) << "a shot hit the base";
}

constexpr Vector3 kUnit{0, 0, 20}, kNear{0, 0, 28};

INSTANTIATE_TEST_SUITE_P(
    Shipped, EngagementTest,
    ::testing::Values(Engagement{"a rifleman fires bullets at an enemy in his sensor", "army/rifleman", kUnit,
                                 "enemies/tank", kNear, 10, Outcome::Damages},
                      Engagement{"a rocket trooper fires rockets at an enemy in his sensor", "army/rocketman", kUnit,
                                 "enemies/tank", kNear, 10, Outcome::Damages},
                      Engagement{"the anti-tank unit fires rockets at a vehicle in its sensor", "army/antitank", kUnit,
                                 "enemies/tank", kNear, 10, Outcome::Damages},
                      Engagement{"the flame trooper burns an enemy in his sensor",
                                 "army/flameguy",
                                 kUnit,
                                 "enemies/rifleman",
                                 {0, 0, 25},
                                 10,
                                 Outcome::Damages},
                      Engagement{"the machine gun fires at an enemy in its sensor", "army/machine_gun", kUnit,
                                 "enemies/rifleman", kNear, 10, Outcome::Damages},
                      Engagement{"the flame thrower burns an enemy in its sensor",
                                 "army/flame_thrower",
                                 kUnit,
                                 "enemies/rifleman",
                                 {0, 0, 25},
                                 10,
                                 Outcome::Damages},
                      Engagement{"the rocket launcher fires at a vehicle in its sensor", "army/rocket_launcher", kUnit,
                                 "enemies/tank", kNear, 10, Outcome::Damages},
                      Engagement{"a unit fires at a motorbike in its sensor", "army/rifleman", kUnit, "enemies/bike",
                                 kNear, 10, Outcome::Damages},
                      Engagement{"a unit fires at a jeep that comes hunting it",
                                 "army/antitank",
                                 kUnit,
                                 "enemies/hummer",
                                 {0, 0, 35},
                                 15,
                                 Outcome::Damages},
                      Engagement{"a tank told by a unit's sensor fights back", "enemies/tank", kNear, "army/rifleman",
                                 kUnit, 10, Outcome::Damages},
                      Engagement{"a carrier told by a unit's sensor fights back", "enemies/carrier", kNear,
                                 "army/rifleman", kUnit, 10, Outcome::Damages},
                      Engagement{"an enemy rifleman fights back at the unit that engaged him", "enemies/rifleman",
                                 kNear, "army/antitank", kUnit, 10, Outcome::Damages},
                      Engagement{"an enemy rocket trooper fires at a unit in his line to the base",
                                 "enemies/rocketman",
                                 {0, 0, 29},
                                 "army/rifleman",
                                 {0, 0, 19},
                                 10,
                                 Outcome::Damages},
                      Engagement{"a moving jeep hunts and shoots a unit",
                                 "enemies/hummer",
                                 {0, 0, 36},
                                 "army/antitank",
                                 kUnit,
                                 20,
                                 Outcome::Damages},
                      Engagement{"the tower gunner only marks his target with the laser", "enemies/towerman", kNear,
                                 "army/antitank", kUnit, 8, Outcome::Harmless},
                      Engagement{"the helicopter's guns only flash",
                                 "enemies/helicopter",
                                 {0, 0, 30},
                                 "army/antitank",
                                 kUnit,
                                 8,
                                 Outcome::Harmless},
                      Engagement{"a motorbike carries no weapon", "enemies/bike", kNear, "army/antitank", kUnit, 8,
                                 Outcome::Harmless}));

// Every enemy and unit shows what its health does: a bar over it and a flash when hit.
class HealthWiringTest : public ShippedContentTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HealthWiringTest, TheTemplateWiresItsBarAndFlash) {
    GameObject* t = db.Prefab(GetParam());
    ASSERT_NE(t, nullptr);
    if (auto* h = t->GetComponent<HealthControllerEnemy>()) {
        EXPECT_TRUE(h->healthCanvas && h->healthLine) << "no bar";
        EXPECT_FALSE(h->renderes.empty()) << "nothing flashes";
        EXPECT_TRUE(h->whiteMat && h->normalMat) << "no flash materials";
    } else {
        auto* f = t->GetComponent<HealthController>();
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->healthCanvas && f->healthLine) << "no bar";
        EXPECT_FALSE(f->renderes.empty()) << "nothing flashes";
        EXPECT_TRUE(f->whiteMat && f->normalMat) << "no flash materials";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, HealthWiringTest,
                         ::testing::Values("enemies/tank", "enemies/carrier", "enemies/bike", "enemies/rifleman",
                                           "enemies/rocketman", "enemies/towerman", "enemies/hummer",
                                           "enemies/helicopter", "army/rifleman", "army/rocketman", "army/antitank",
                                           "army/flameguy", "army/rocket_launcher"));

}  // namespace
}  // namespace battlefield_test

namespace battlefield_test {
namespace {

// The game scene as shipped, built without waking it.
class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllModules();
        ASSERT_TRUE(db.LoadProject() && db.BuildScene("scenes/game.json", scene))
            << (db.errors().empty() ? "" : db.errors()[0].ToString());
    }
    ContentDatabase db{ROADHOLD_CONTENT_DIR};
    Scene scene{"game", true};
};

// The level rules switch the bullet holder off with the gun; shots in flight and their impacts
// must not be switched off with it.
TEST_F(GameSceneTest, TheGunsBulletsAndTheirEffectsLiveOutsideTheSwitchedHolder) {
    auto* gm = scene.Find("/GameManager")->GetComponent<GameManager>();
    ASSERT_TRUE(gm->bulletHolder);
    Transform* holder = gm->bulletHolder->transform();
    auto* gun = scene.Find("/Battle/PlayerGun")->GetComponent<PlayerGun>();
    ASSERT_TRUE(gun->theObject);
    auto* bullet = gun->theObject->GetComponent<BulletControllerPlayer>();
    ASSERT_NE(bullet, nullptr);
    EXPECT_FALSE(gun->theObject->transform()->IsChildOf(holder)) << "the bullets";
    ASSERT_TRUE(bullet->hitEnabler && bullet->damageEnabler);
    EXPECT_FALSE(bullet->hitEnabler->transform()->IsChildOf(holder)) << "the impacts";
    EXPECT_FALSE(bullet->damageEnabler->transform()->IsChildOf(holder)) << "the hit effects";
}

TEST_F(GameSceneTest, TheMinimapFollowsTheBattleCameraRig) {
    auto* minimap = scene.Find("/Battle/Minimap")->GetComponent<CameraMinimap>();
    ASSERT_NE(minimap, nullptr);
    ASSERT_TRUE(minimap->target);
    EXPECT_TRUE(minimap->target->IsChildOf(scene.Find("/Battle/BattleCamera/Rig")->transform()));
}

}  // namespace
}  // namespace battlefield_test

namespace battlefield_test {
namespace {

// A hunting jeep drives on past its target until it is 30 units away before it turns back; near the
// field's edge that would carry it off the ground, so the edges turn it as props do.
class JeepFieldTest : public LevelGroundTest, public ::testing::WithParamInterface<Vector3> {};

TEST_P(JeepFieldTest, AnEngagedJeepStaysOnTheField) {
    GameObject* jeep = Place("enemies/hummer", {0, 0, 45}, Quaternion::Euler(0, 0, 0));
    Tick(30);
    Place("army/rifleman", GetParam());
    float maxZ = -INFINITY, maxX = 0;
    for (int i = 0; i < 60 * 20; ++i) {
        Tick();
        Vector3 p = jeep->transform()->position();
        maxZ = std::max(maxZ, p.z);
        maxX = std::max(maxX, std::fabs(p.x));
    }
    EXPECT_LT(maxZ, 72.0f) << "past the far edge";
    EXPECT_LT(maxX, 35.0f) << "past a side edge";
}

// A unit near the far edge, one near a far corner, one mid-field.
INSTANTIATE_TEST_SUITE_P(Units, JeepFieldTest,
                         ::testing::Values(Vector3{0, 0, 60}, Vector3{20, 0, 55}, Vector3{0, 0, 30}));

}  // namespace
}  // namespace battlefield_test

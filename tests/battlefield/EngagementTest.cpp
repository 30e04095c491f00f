// The shipped forces fighting on a level's own ground, base and flags: every attack the rules let
// land does land, the attacks the rules make harmless stay harmless, and the content wiring that
// once kept shots from landing (the base in the line of fire, pools riding on their vehicles, a
// trooper aiming over the units) stays mended.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "game/cards/CardManager.h"
#include "game/cards/UpgradeInfo.h"
#include "game/combat/BulletControllerPlayer.h"
#include "game/combat/BulletManagerEnemy.h"
#include "game/combat/Enabler.h"
#include "game/combat/HealthController.h"
#include "game/combat/HealthControllerEnemy.h"
#include "game/combat/PlayerBase.h"
#include "game/combat/PropController.h"
#include "game/command/CameraMinimap.h"
#include "game/command/PlayerGun.h"
#include "game/command/PlayerRocket.h"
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
// Out of reach: the pair never meets, because the target stays outside the attacker's sensor.
enum class Outcome { Damages, Harmless, OutOfReach };

// An attacker named by a path ("/CardManager/Units/Rifleman") is the game scene's own object: a
// unit card's template after the card levels are applied, the player's gun, rocket or mine.
// The weapons keep their shipped pivot where the row says kShippedPlace.
struct Engagement {
    const char* rule;
    const char* attacker;
    Vector3 attackerAt;
    const char* target;
    Vector3 targetAt;
    float seconds;
    Outcome outcome;
    // The level of every unit and powerup card; kTopLevel is the last of the card's stat table.
    int cardLevel = 1;
    // Road enemies stand where they are put unless the row lets the target walk to the base.
    bool targetWalks = false;
};

constexpr int kTopLevel = -1;
constexpr Vector3 kShippedPlace{NAN, NAN, NAN};

void PrintTo(const Engagement& e, std::ostream* os) {
    *os << e.attacker << " on " << e.target;
    if (std::string(e.attacker).find("Units/") != std::string::npos ||
        std::string(e.attacker).find("Mine") != std::string::npos)
        *os << " at card level " << (e.cardLevel == kTopLevel ? "top" : std::to_string(e.cardLevel));
}

bool IsEnemy(const std::string& prefab) { return prefab.rfind("enemies/", 0) == 0; }

// A unit's sensor: a trigger sphere on its child "Sensor", its reach scaled with the child.
SphereCollider* SensorOf(GameObject* unit) {
    Transform* t = unit->transform()->Find("Sensor");
    return t ? t->gameObject()->GetComponent<SphereCollider>() : nullptr;
}

float Reach(const SphereCollider& sensor) {
    Vector3 scale = sensor.transform()->lossyScale();
    return sensor.radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
}

// How far the nearest of the target's boxes stays outside the sensor's sphere.
float Clearance(const SphereCollider& sensor, GameObject* target) {
    Vector3 centre = sensor.transform()->TransformPoint(sensor.center);
    float clearance = INFINITY;
    for (auto* box : target->GetComponents<BoxCollider>()) {
        Transform* bt = box->transform();
        Vector3 local = bt->InverseTransformPoint(centre) - box->center;
        Vector3 half = box->size * 0.5f;
        Vector3 nearest{std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y),
                        std::clamp(local.z, -half.z, half.z)};
        clearance = std::min(clearance, Vector3::Distance(centre, bt->TransformPoint(nearest + box->center)));
    }
    return clearance - Reach(sensor);
}

class EngagementTest : public LevelGroundTest, public ::testing::WithParamInterface<Engagement> {
protected:
    // Friends face up the field, enemies face the base.
    GameObject* Put(const char* prefab, Vector3 at, bool walks = false) {
        if (prefab[0] == '/') return FromGame(prefab, at);
        bool enemy = IsEnemy(prefab);
        GameObject* go = Place(prefab, at, Quaternion::Euler(0, enemy ? 180.0f : 0.0f, 0));
        if (go && enemy && !walks) Halt(go);
        return go;
    }

    // A bystander of the attacker's side, in reach of stray shots and blasts. A friendly unit
    // stands beside the target with its sensor off, so that it neither fights nor draws the enemy
    // to it; an enemy stands behind the attacker, beyond the target's sensor, so the target never
    // takes it on.
    GameObject* PutFriend(const Engagement& e) {
        if (IsEnemy(e.attacker)) return Put("enemies/rifleman", e.attackerAt + Vector3{1.5f, 0, 11});
        GameObject* f = Put("army/rifleman", e.targetAt + Vector3{2.5f, 0, 0});
        if (f) f->transform()->Find("Sensor")->gameObject()->SetActive(false);
        return f;
    }

    // The game scene, built unwoken, lends its card manager and the player's weapons.
    GameObject* FromGame(const std::string& path, Vector3 at) {
        if (!game_) {
            game_ = std::make_unique<Scene>("game", true);
            EXPECT_TRUE(db.BuildScene("scenes/game.json", *game_))
                << (db.errors().empty() ? "" : db.errors()[0].ToString());
            Scene::SetActive(scene_.get());
            ApplyCardLevels(GetParam().cardLevel);
        }
        GameObject* shipped = game_->Find(path);
        EXPECT_NE(shipped, nullptr) << path;
        if (!shipped) return nullptr;
        Transform* t = shipped->transform();
        GameObject* clone = scene_->Instantiate(*shipped, std::isnan(at.x) ? t->position() : at, t->rotation());
        if (auto* gun = clone->GetComponent<PlayerGun>()) gun->theObject = OwnRing(gun->theObject.get());
        if (auto* rocket = clone->GetComponent<PlayerRocket>()) rocket->theObject = OwnRing(rocket->theObject.get());
        clone->SetActive(true);
        return clone;
    }

    // Every unit and powerup card at one level, through the card manager as a level start does.
    void ApplyCardLevels(int level) {
        auto* cards = game_->Find("/CardManager")->GetComponent<CardManager>();
        auto top = [](Transform* infos, int i) {
            return static_cast<int>(infos->GetChild(i)->gameObject()->GetComponent<UpgradeInfo>()->damages.size());
        };
        cards->cardLevels.clear();
        for (int i = 0; i < cards->upgradeInfoParent->childCount(); ++i)
            cards->cardLevels.push_back(level == kTopLevel ? top(cards->upgradeInfoParent.get(), i) : level);
        cards->powerupCardLevels.clear();
        for (int i = 0; i < cards->powerupUpgradeInfoParent->childCount(); ++i)
            cards->powerupCardLevels.push_back(level == kTopLevel ? top(cards->powerupUpgradeInfoParent.get(), i)
                                                                  : level);
        cards->ApplyCardLevels();
    }

    // A weapon's projectiles with their impacts and blasts, in this scene for the weapon's clone.
    GameObject* OwnRing(GameObject* shippedTemplate) {
        if (!shippedTemplate) return nullptr;
        GameObject* holder = scene_->Instantiate(*shippedTemplate->transform()->parent()->gameObject());
        holder->SetActive(true);
        return holder->transform()->Find(shippedTemplate->name())->gameObject();
    }

    // The player aims the weapon at the target's middle and holds the fire control.
    template <class Weapon>
    static void Aim(GameObject* attacker, GameObject* target) {
        auto* w = attacker->GetComponent<Weapon>();
        if (!w) return;
        Vector3 pivot = attacker->transform()->position();
        attacker->transform()->SetRotation(
            Quaternion::LookRotation(target->transform()->position() + Vector3{0, 1, 0} - pivot));
        w->ShootingState(true);
    }

    // A card unit carries its level's health from the card's stat table.
    void ExpectCardStats(const Engagement& e, GameObject* unit) {
        auto* health = unit->GetComponent<HealthController>();
        if (!game_ || !health || std::string(e.attacker).rfind("/CardManager/Units/", 0) != 0) return;
        auto* cards = game_->Find("/CardManager")->GetComponent<CardManager>();
        int card = game_->Find(e.attacker)->transform()->GetSiblingIndex();
        auto& healths = cards->upgradeInfoParent->GetChild(card)->gameObject()->GetComponent<UpgradeInfo>()->healths;
        int level = e.cardLevel == kTopLevel ? static_cast<int>(healths.size()) : e.cardLevel;
        EXPECT_EQ(health->maxHealth, static_cast<float>(healths[static_cast<size_t>(level - 1)]));
    }

    std::unique_ptr<Scene> game_;
};

TEST_P(EngagementTest, TheAttackLandsAsTheRulesSayAndSparesFriendsAndTheBase) {
    const Engagement& e = GetParam();
    GameObject* attacker = Put(e.attacker, e.attackerAt);
    ASSERT_NE(attacker, nullptr);
    GameObject* friendly = PutFriend(e);
    ASSERT_NE(friendly, nullptr);
    Tick(30);  // the attacker's pools fill before the fight begins
    GameObject* target = Put(e.target, e.targetAt, e.targetWalks);
    ASSERT_NE(target, nullptr);
    Aim<PlayerGun>(attacker, target);
    Aim<PlayerRocket>(attacker, target);
    float before = Health(target), friendBefore = Health(friendly);
    auto* basement = base->GetComponent<PlayerBase>();
    float baseBefore = basement->healthAmount;
    ExpectCardStats(e, attacker);
    SphereCollider* sensor = SensorOf(attacker);
    if (e.outcome == Outcome::OutOfReach) {
        ASSERT_NE(sensor, nullptr) << e.attacker << " has no sensor";
    }
    float clearance = INFINITY, highest = -INFINITY;
    for (float until = Time::time() + e.seconds; Time::time() < until - 1e-4f;) {
        Tick();
        if (e.outcome != Outcome::OutOfReach) continue;
        clearance = std::min(clearance, Clearance(*sensor, target));
        highest = std::max(highest, target->transform()->position().y);
    }
    switch (e.outcome) {
        case Outcome::Damages:
            EXPECT_LT(Health(target), before) << e.rule << ": no damage in " << e.seconds << " s";
            break;
        case Outcome::Harmless:
            EXPECT_EQ(Health(target), before) << e.rule << ": the attack should deal nothing";
            break;
        case Outcome::OutOfReach:
            // It took off over the unit, higher than the sensor reaches, and stayed out of it.
            EXPECT_GT(highest, Reach(*sensor)) << e.rule << ": the target never rose out of reach";
            EXPECT_GT(clearance, 0.0f) << e.rule << ": the target came within the sensor";
            EXPECT_EQ(Health(target), before) << e.rule << ": hit though never sensed";
            break;
    }
    EXPECT_EQ(Health(friendly), friendBefore) << "a shot hit the friend beside the fight";
    EXPECT_EQ(basement->healthAmount, baseBefore) << "a shot hit the base";
}

constexpr Vector3 kUnit{0, 0, 20}, kNear{0, 0, 28};

INSTANTIATE_TEST_SUITE_P(
    Shipped, EngagementTest,
    ::testing::Values(
        Engagement{"a rifleman fires bullets at an enemy in his sensor", "army/rifleman", kUnit, "enemies/tank", kNear,
                   10, Outcome::Damages},
        Engagement{"a rocket trooper fires rockets at an enemy in his sensor", "army/rocketman", kUnit, "enemies/tank",
                   kNear, 10, Outcome::Damages},
        Engagement{"the anti-tank unit fires rockets at a vehicle in its sensor", "army/antitank", kUnit,
                   "enemies/tank", kNear, 10, Outcome::Damages},
        Engagement{"the flame trooper burns an enemy in his sensor",
                   "army/flameguy",
                   kUnit,
                   "enemies/rifleman",
                   {0, 0, 25},
                   10,
                   Outcome::Damages},
        Engagement{"the machine gun fires at an enemy in its sensor", "army/machine_gun", kUnit, "enemies/rifleman",
                   kNear, 10, Outcome::Damages},
        Engagement{"the flame thrower burns an enemy in its sensor",
                   "army/flame_thrower",
                   kUnit,
                   "enemies/rifleman",
                   {0, 0, 25},
                   10,
                   Outcome::Damages},
        Engagement{"the rocket launcher fires at a vehicle in its sensor", "army/rocket_launcher", kUnit,
                   "enemies/tank", kNear, 10, Outcome::Damages},
        Engagement{"a unit fires at a motorbike in its sensor", "army/rifleman", kUnit, "enemies/bike", kNear, 10,
                   Outcome::Damages},
        Engagement{"a unit fires at a jeep that comes hunting it",
                   "army/antitank",
                   kUnit,
                   "enemies/hummer",
                   {0, 0, 35},
                   15,
                   Outcome::Damages},
        Engagement{"a tank told by a unit's sensor fights back", "enemies/tank", kNear, "army/rifleman", kUnit, 10,
                   Outcome::Damages},
        Engagement{"a carrier told by a unit's sensor fights back", "enemies/carrier", kNear, "army/rifleman", kUnit,
                   10, Outcome::Damages},
        Engagement{"an enemy rifleman fights back at the unit that engaged him", "enemies/rifleman", kNear,
                   "army/antitank", kUnit, 10, Outcome::Damages},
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
        Engagement{"the tower gunner only marks his target with the laser", "enemies/towerman", kNear, "army/antitank",
                   kUnit, 8, Outcome::Harmless},
        Engagement{"the helicopter's guns only flash",
                   "enemies/helicopter",
                   {0, 0, 30},
                   "army/antitank",
                   kUnit,
                   8,
                   Outcome::Harmless},
        Engagement{"a motorbike carries no weapon", "enemies/bike", kNear, "army/antitank", kUnit, 8,
                   Outcome::Harmless},
        // Each unit card as the player deploys it, at level 1 and at its top level.
        Engagement{"a rifleman card fires bullets at an enemy in his sensor", "/CardManager/Units/Rifleman", kUnit,
                   "enemies/tank", kNear, 8, Outcome::Damages, 1},
        Engagement{"a rifleman card fires bullets at an enemy in his sensor", "/CardManager/Units/Rifleman", kUnit,
                   "enemies/tank", kNear, 8, Outcome::Damages, kTopLevel},
        Engagement{"a rocket trooper card fires rockets at an enemy in his sensor", "/CardManager/Units/Rocketman",
                   kUnit, "enemies/tank", kNear, 8, Outcome::Damages, 1},
        Engagement{"a rocket trooper card fires rockets at an enemy in his sensor", "/CardManager/Units/Rocketman",
                   kUnit, "enemies/tank", kNear, 8, Outcome::Damages, kTopLevel},
        Engagement{"an anti-tank card fires rockets at a vehicle in its sensor", "/CardManager/Units/Antitank", kUnit,
                   "enemies/tank", kNear, 8, Outcome::Damages, 1},
        Engagement{"an anti-tank card fires rockets at a vehicle in its sensor", "/CardManager/Units/Antitank", kUnit,
                   "enemies/tank", kNear, 8, Outcome::Damages, kTopLevel},
        Engagement{"a flame trooper card burns an enemy in his sensor",
                   "/CardManager/Units/Flameguy",
                   kUnit,
                   "enemies/rifleman",
                   {0, 0, 25},
                   8,
                   Outcome::Damages,
                   1},
        Engagement{"a flame trooper card burns an enemy in his sensor",
                   "/CardManager/Units/Flameguy",
                   kUnit,
                   "enemies/rifleman",
                   {0, 0, 25},
                   8,
                   Outcome::Damages,
                   kTopLevel},
        // The player's weapons from their pivots over the base, at enemies close ahead and aside.
        Engagement{"the player's gun fires where it is aimed",
                   "/Battle/PlayerGun",
                   kShippedPlace,
                   "enemies/rifleman",
                   {6, 0, 8},
                   4,
                   Outcome::Damages},
        Engagement{"the player's rocket launcher fires where it is aimed",
                   "/Battle/PlayerRocket",
                   kShippedPlace,
                   "enemies/tank",
                   {3, 0, 9},
                   4,
                   Outcome::Damages},
        Engagement{"a laid mine blows up under the enemy walking over it",
                   "/Battle/MinePowerup/Mine",
                   {0, 0, 22},
                   "enemies/rifleman",
                   {0, 0, 26},
                   4,
                   Outcome::Damages,
                   1,
                   true},
        Engagement{"a laid mine blows up under the enemy walking over it",
                   "/Battle/MinePowerup/Mine",
                   {0, 0, 22},
                   "enemies/rifleman",
                   {0, 0, 26},
                   4,
                   Outcome::Damages,
                   kTopLevel,
                   true},
        // Pairs the rules never let meet: the hovering helicopter flies above a short sensor.
        Engagement{"the flame trooper's sensor never reaches a helicopter in the air",
                   "army/flameguy",
                   kUnit,
                   "enemies/helicopter",
                   {0, 0, 32},
                   8,
                   Outcome::OutOfReach},
        Engagement{"the flame thrower's sensor never reaches a helicopter in the air",
                   "army/flame_thrower",
                   kUnit,
                   "enemies/helicopter",
                   {0, 0, 32},
                   8,
                   Outcome::OutOfReach}));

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

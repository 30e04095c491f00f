// What vehicles and guns show: wheels rolling with the ground covered, dust behind a moving
// vehicle, the flash and recoil of a shot, the charred wreck.
#include <cmath>

#include "game/combat/BulletManagerEnemy.h"
#include "game/combat/HealthControllerEnemy.h"
#include "game/combat/MuzzleFlash.h"
#include "game/enemies/HummerControllerEnemy.h"
#include "game/enemies/RoadVehicle.h"
#include "game/enemies/WheelSpin.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "support/ContentFixture.h"

namespace battlefield_test {
namespace {

// Signed turn of a wheel about its axle (+x) since it stood upright: forward rolling tips its top
// forward (+z).
float Turned(const Transform& wheel) {
    // Reads the angle off the rotated up vector, not off stored angles. Upright gives (y 1, z 0)
    // and 0 degrees; a quarter turn forward gives (y 0, z 1) and +90. atan2 wraps at 180 degrees,
    // so a test must keep the whole roll under half a turn; the largest here is 57.3.
    Vector3 top = wheel.localRotation() * Vector3::up();
    return std::atan2(top.z, top.y) * Mathf::Rad2Deg;
}

// Per frame: how the vehicle moves, its heading, and what its wheels and dust must do.
struct Motion {
    const char* what;
    // World-space movement added to the car's position before each Tick, so it does not turn with
    // yaw.
    Vector3 step;
    float yaw;
    // Signed: negative when the car backs, zero when the step has no part along its heading.
    float degreesPerFrame;  // radius 0.5: 0.05 units a frame is 5.73 degrees
    bool dust;
};

class WheelSpinTest : public BattlefieldTest, public ::testing::WithParamInterface<Motion> {};

// Moves the car by setting its position, with no driver or physics involved, so the spin can only
// come from the change in position seen between frames.
TEST_P(WheelSpinTest, WheelsRollByTheGroundCoveredAlongTheHeadingAndDustRisesOnlyWhenFast) {
    const Motion m = GetParam();
    // Built inactive so that the wheels, radius and dust are all in place before WheelSpin first
    // wakes.
    GameObject* car = MakeInactive("Car", {}, nullptr);
    car->transform()->SetRotation(Quaternion::Euler(0, m.yaw, 0));
    GameObject* wheel = Make("Wheel", {}, car);
    GameObject* dustObject = Make("Dust", {}, car);
    auto* dust = dustObject->AddComponent<ParticleSystem>();
    // Emission must come from WheelSpin alone, or the dust checks would pass by themselves.
    dust->playOnAwake = false;
    auto* spin = car->AddComponent<WheelSpin>();
    spin->wheels = {wheel->transform()};
    spin->radius = 0.5f;
    spin->dust = dust;
    car->SetActive(true);
    // One frame standing still, so that all ten steps below are measured from a known starting
    // place.
    Tick();
    constexpr int kFrames = 10;
    for (int i = 0; i < kFrames; ++i) {
        car->transform()->SetPosition(car->transform()->position() + m.step);
        Tick();
    }
    // Ten frames of 0.05 units are 0.5 units; at radius 0.5 that is 1 radian, or 57.3 degrees.
    EXPECT_NEAR(Turned(*wheel->transform()), m.degreesPerFrame * kFrames, 0.05f) << m.what;
    EXPECT_EQ(dust->isEmitting(), m.dust) << m.what;
    // No movement in these two frames, so a case that raised dust has to stop emitting, and the
    // others must stay without it.
    Tick(2);
    EXPECT_FALSE(dust->isEmitting()) << m.what << ": standing, the dust settles";
}

// The same +x step is a full roll at yaw 90, where forward is +x, and no roll at yaw 0, where it
// is pure sideslip. The slow row gives 0.02 / 0.5 = 0.04 radians, or 2.29 degrees a frame: the
// wheels still turn although the dust stays down.
INSTANTIATE_TEST_SUITE_P(Motions, WheelSpinTest,
                         ::testing::Values(Motion{"forward", {0, 0, 0.05f}, 0, 5.7296f, true},
                                           Motion{"backing", {0, 0, -0.05f}, 0, -5.7296f, true},
                                           Motion{"forward while heading +x", {0.05f, 0, 0}, 90, 5.7296f, true},
                                           Motion{"slow: below the dust speed", {0, 0, 0.02f}, 0, 2.2918f, false},
                                           Motion{"sliding sideways", {0.05f, 0, 0}, 0, 0, false},
                                           Motion{"thrown up", {0, 0.2f, 0}, 0, 0, false},
                                           Motion{"standing", {}, 0, 0, false}));

class MuzzleFlashTest : public BattlefieldTest {};

TEST_F(MuzzleFlashTest, AShotFromThePoolFlashesAndKicksTheBarrelBackUntilItEasesHome) {
    GameObject* gun = Make("Gun", {0, 2, 0});
    // Yaw 90 points the gun's forward along world +x, towards the target. A recoil wrongly applied
    // along world z would then show up as a sideways shift.
    gun->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject* barrel = Make("Barrel", {}, gun);
    barrel->transform()->SetLocalPosition({0, 0, 1});
    GameObject* muzzle = MakeInactive("Muzzle", {}, barrel);
    auto* flash = muzzle->AddComponent<ParticleSystem>();
    flash->playOnAwake = false;
    flash->looping = false;
    // No steady emission and no looping: the flash is a single burst that shows only when
    // something plays it.
    flash->rateOverTime = 0;
    flash->bursts = {ParticleBurst{}};
    auto* m = muzzle->AddComponent<MuzzleFlash>();
    m->flash = flash;
    // The muzzle sits under the barrel it kicks, so it moves back together with it.
    m->recoil = barrel->transform();
    m->kick = 0.4f;
    m->recoverTime = 0.2f;
    muzzle->SetActive(true);
    auto* pool = MakePool<BulletManagerEnemy>("Shots", 1);
    GameObject* target = Make("Target", {20, 0, 0});
    Tick();
    // The shot goes through the pool, not straight to MuzzleFlash, so this also covers the pool
    // telling the muzzle. No Tick follows before the checks: flash and full kick must be there as
    // soon as the call returns.
    pool->ShootWithTheDamage(target->transform(), muzzle->transform(), 5);
    ASSERT_EQ(Fired(*pool), 1);
    EXPECT_TRUE(flash->isPlaying());
    // Rest is z 1 and the kick 0.4, which leaves 0.6.
    EXPECT_NEAR(barrel->transform()->localPosition().z, 0.6f, 1e-4f) << "back along the barrel's own length";
    // In the gun's own space the barrel must stay on the centre line; x would change if the kick
    // went along a world axis.
    EXPECT_NEAR(gun->transform()->InverseTransformPoint(barrel->transform()->position()).x, 0, 1e-4f);
    RunFor(0.1f);
    // 0.1 of the 0.2 seconds has passed, so half of the 0.4 kick is left.
    EXPECT_NEAR(m->recoilOffset(), 0.2f, 0.01f) << "half way home";
    // Brings the total to 0.25 seconds, past recoverTime, so the offset must have ended at zero
    // without overshooting.
    RunFor(0.15f);
    EXPECT_EQ(barrel->transform()->localPosition(), Vector3(0, 0, 1)) << "at rest again";
}

TEST_F(MuzzleFlashTest, AShotThePoolCannotMakeShowsNothing) {
    GameObject* muzzle = MakeInactive("Muzzle");
    auto* flash = muzzle->AddComponent<ParticleSystem>();
    flash->playOnAwake = false;
    muzzle->AddComponent<MuzzleFlash>()->flash = flash;
    muzzle->SetActive(true);
    // Same call as in the test above, but with a pool of size 0, so the flash has to depend on a
    // bullet really leaving.
    auto* pool = MakePool<BulletManagerEnemy>("Shots", 0);
    pool->ShootWithTheDamage(Make("Target", {0, 0, 9})->transform(), muzzle->transform(), 5);
    EXPECT_FALSE(flash->isPlaying()) << "no bullet left, so no flash";
}

// The shipped vehicles: driven by hand (their drivers off), then killed.
class VehicleContentTest : public ShippedContentTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(VehicleContentTest, WheelsTurnAndDustRisesWhileDrivingAndTheWreckStandsCharred) {
    GameObject* go = Place(GetParam(), {0, 0, 0});
    ASSERT_NE(go, nullptr);
    auto* spin = go->GetComponent<WheelSpin>();
    ASSERT_NE(spin, nullptr);
    ASSERT_FALSE(spin->wheels.empty());
    // A vehicle is driven by one of two components, so the second is looked up only when the first
    // is absent.
    Component* driver = go->GetComponent<RoadVehicle>();
    if (!driver) driver = go->GetComponent<HummerControllerEnemy>();
    ASSERT_NE(driver, nullptr);
    // With the driver off, the only movement is what the test sets, and the distances below hold.
    driver->SetEnabled(false);
    Tick();
    std::vector<Quaternion> before;
    for (const auto& w : spin->wheels) before.push_back(w->localRotation());
    // A mark on top of each wheel, in the wheel's own space: rolling forward carries it forward.
    std::vector<Vector3> marks;
    // The mark is one unit above the wheel's centre in world space, stored in wheel space so it
    // turns with the wheel. This works whichever way the model's own axes point.
    for (const auto& w : spin->wheels) marks.push_back(w->InverseTransformPoint(w->position() + Vector3::up()));
    go->transform()->SetPosition(go->transform()->position() + Vector3(0, 0, 0.08f));
    Tick();
    for (size_t i = 0; i < marks.size(); ++i) {
        Transform* w = spin->wheels[i].get();
        // Subtracting the wheel's position removes the car's own travel and leaves the mark's
        // swing. For a radius of 0.5, 0.08 units turn the wheel 0.16 radians and carry the mark
        // about 0.16 forward.
        EXPECT_GT(Vector3::Dot(w->TransformPoint(marks[i]) - w->position(), go->transform()->forward()), 0.05f)
            << w->gameObject()->name() << " rolls backwards";
    }
    // 0.8 units in all: under a full turn of the smallest wheel, which would look like none.
    for (int i = 0; i < 9; ++i) {
        go->transform()->SetPosition(go->transform()->position() + Vector3(0, 0, 0.08f));
        Tick();
    }
    // Direction was settled by the marks, so only the size of the turn matters here. A wheel of
    // radius 0.5 turns 1.6 radians over 0.8 units, about 92 degrees.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_GT(Quaternion::Angle(before[i], spin->wheels[i]->localRotation()), 30)
            << spin->wheels[i]->gameObject()->name();
    EXPECT_TRUE(spin->dust && spin->dust->isEmitting());

    // The driver is switched back on so that death meets the vehicle as it is in play.
    driver->SetEnabled(true);
    go->GetComponent<HealthControllerEnemy>()->ReduceHealth(1e6f, Make("Killer", {0, 0, -10})->transform(), false);
    RunFor(0.5f);
    // The object must still exist half a second after death, since the checks below read its
    // components.
    EXPECT_FALSE(spin->enabled()) << "a wreck's wheels stand";
    EXPECT_FALSE(spin->dust->isEmitting());
    for (const auto& w : spin->wheels) {
        auto* r = w->gameObject()->GetComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr) << w->gameObject()->name();
        EXPECT_EQ(r->sharedMaterial()->name, "combat/burned") << "the wheels char with the hull";
    }
    auto* body = go->transform()->Find("Body")->gameObject()->GetComponent<MeshRenderer>();
    EXPECT_EQ(body->sharedMaterial()->name, "combat/burned");
    EXPECT_TRUE(body->sharedMaterial()->IsKeywordEnabled("_VERTEX_COLORS")) << "charred, not a flat grey box";
}

INSTANTIATE_TEST_SUITE_P(Vehicles, VehicleContentTest,
                         ::testing::Values("enemies/tank", "enemies/carrier", "enemies/bike", "enemies/hummer"));

// Guns whose shots leave through a bullet pool and whose look is the muzzle's own: its flash
// plays and the part named kicks back.
struct Gun {
    // Content id handed to Place; the two paths below are looked up from the placed object's root.
    const char* prefab;
    const char* muzzle;
    const char* recoil;
};

class GunContentTest : public ShippedContentTest, public ::testing::WithParamInterface<Gun> {};

TEST_P(GunContentTest, TheMuzzleFlashesAndItsBarrelKicks) {
    const Gun g = GetParam();
    GameObject* go = Place(g.prefab, {0, 0, 0});
    ASSERT_NE(go, nullptr);
    Tick();
    Transform* muzzle = go->transform()->Find(g.muzzle);
    Transform* recoil = go->transform()->Find(g.recoil);
    ASSERT_TRUE(muzzle && recoil);
    // Taken before the shot, because the part is already displaced one frame later.
    Vector3 rest = recoil->localPosition();
    FireMuzzle(muzzle);
    Tick();
    auto* flash = muzzle->gameObject()->GetComponent<ParticleSystem>();
    ASSERT_NE(flash, nullptr);
    EXPECT_GT(flash->particleCount(), 0);
    // Only the distance from rest is checked, since each gun has its own kick; the direction is
    // covered by MuzzleFlashTest.
    EXPECT_GT(Vector3::Distance(recoil->localPosition(), rest), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Guns, GunContentTest,
                         ::testing::Values(Gun{"enemies/tank", "Turret/Muzzle", "Turret/Barrel"},
                                           Gun{"enemies/carrier", "Turret/Muzzle", "Turret/Barrel"},
                                           Gun{"enemies/hummer", "Gun/Muzzle", "Gun/Barrel"},
                                           Gun{"enemies/rifleman", "Gun/Muzzle", "Gun/Barrel"},
                                           Gun{"enemies/rocketman", "Gun/Muzzle", "Gun/Tube"},
                                           Gun{"army/machine_gun", "Gun/Muzzle", "Gun/Barrel"}));

}  // namespace
}  // namespace battlefield_test

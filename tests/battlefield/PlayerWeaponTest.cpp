// The player's gun and rocket launcher: ten seconds per purchase, the projectile ring, the fire
// cadence, camera shake and the hand-back; the desktop rig and the laser pointer.
#include "BattlefieldFixture.h"
#include "game/command/AdsController.h"
#include "game/command/CamCam.h"
#include "game/command/LaserSensor.h"
#include "game/command/PlayerGun.h"
#include "game/command/PlayerRocket.h"
#include "platform/fx/CameraShake.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/Text.h"

namespace battlefield_test {
namespace {

// Both weapons hang on one camera object that carries CamCam and CameraShake, so a test can read
// from either what a purchase or a shot did. The weapons start inactive; a purchase through the
// GameManager switches one on.
class PlayerWeaponTest : public BattlefieldTest {
protected:
    void SetUp() override {
        BattlefieldTest::SetUp();
        // Covers the dearest sequence here: the gun costs 50 and the rocket 80, so buying one
        // after the other leaves 370.
        gameManager->coinCount = 500;
        GameObject* cameraObject = Make("Camera", {0, 30, -10});
        cam = cameraObject->AddComponent<CamCam>();
        shake = cameraObject->AddComponent<CameraShake>();
        shake->decayRate = 0;  // so that the stress shows every shot
        gun = MakeWeapon<PlayerGun>("PlayerGun", cameraObject);
        rocket = MakeWeapon<PlayerRocket>("PlayerRocket", cameraObject);
        gameManager->playerGun = gun->gameObject();
        gameManager->playerRocket = rocket->gameObject();
        gameManager->gunButton = Make("GunButton");
        gameManager->RocketButton = Make("RocketButton");
        gameManager->fireButton = MakeInactive("FireButton");
        Tick();
    }

    // Works for either weapon class because both have the fields set below. The shot template
    // stays inactive under its own holder, and the clones are expected to share that parent.
    template <class Weapon>
    Weapon* MakeWeapon(const std::string& name, GameObject* cameraObject) {
        GameObject* holder = Make(name + "Holder");
        GameObject* shot = MakeInactive(name + "Shot", {}, holder);
        // Projectiles stand still where they were fired, so they cannot fly into something and
        // switch off during a test.
        shot->AddComponent<BulletControllerPlayer>()->bulletspeed = 0;
        GameObject* go = MakeInactive(name, {0, 2, 0});
        auto* w = go->AddComponent<Weapon>();
        w->theObject = shot;
        w->cameraMain = cameraObject;
        // The index runs from 0 to 5 and then returns to 0.
        w->totalBullets = 6;
        w->shootTime = 0.05f;
        w->damage = 35;
        w->remainTimeText = Make(name + "Timer")->AddComponent<Text>();
        return w;
    }
    // The first purchase fills the ring; this one is spent and the weapon handed back.
    void FillRingOnce() {
        // The ring grows by at most one clone a frame, so ten frames fill six slots with some to
        // spare. Cadence tests call this first, because a shot at an unbuilt slot is skipped and
        // would upset their counts. The helper returns void because ASSERT_EQ requires it.
        gameManager->GunState(true);
        Tick(10);
        ASSERT_EQ(gun->bullets.size(), 6u);
        gameManager->GunState(false);
        Tick();
    }
    // Null slots are passed over before activeSelf is asked, so a partly built ring can be counted
    // too.
    int Flying(const PooledObjects& ring) {
        int n = 0;
        for (const auto& b : ring) n += b && b->activeSelf();
        return n;
    }

    CamCam* cam = nullptr;
    CameraShake* shake = nullptr;
    PlayerGun* gun = nullptr;
    PlayerRocket* rocket = nullptr;
};

TEST_F(PlayerWeaponTest, PurchaseStartsTheTimerAndTheRingIsFilledOneCloneAFrameOnce) {
    gameManager->GunState(true);
    EXPECT_EQ(gameManager->coinCount, 450);
    EXPECT_EQ(gun->remainTimeText->text, "10s");
    EXPECT_TRUE(cam->playerGunIsOn);
    // The count starts from whatever the purchase itself left in the ring, so the test does not
    // depend on whether that call already adds a clone.
    size_t previous = gun->bullets.size();
    for (int f = 0; f < 8; ++f) {
        Tick();
        // An upper bound rather than an equality, since the frames after the sixth clone add
        // nothing.
        EXPECT_LE(gun->bullets.size(), previous + 1);
        previous = gun->bullets.size();
    }
    EXPECT_EQ(gun->bullets.size(), 6u);
    // Eight frames leave about 9.87 seconds, shown as 9: the display rounds down.
    EXPECT_EQ(gun->remainTimeText->text, "9s");
    EXPECT_EQ(gun->bullets[0]->transform()->parent(), gun->theObject->transform()->parent());
    // Handing back and buying again must reuse the six clones; a second build would show up as a
    // larger ring.
    gameManager->GunState(false);
    gameManager->GunState(true);
    Tick(10);
    EXPECT_EQ(gun->bullets.size(), 6u) << "the ring is built once";
}

TEST_F(PlayerWeaponTest, HeldFireShootsAtOnceThenEveryShootTimeInWholeFramesAndShakesTheCamera) {
    FillRingOnce();
    gameManager->GunState(true);
    gun->ShootingState(true);
    // At 60 frames a second this is 2.4 frames. The wait goes 0.04, 0.023, 0.007, then below zero
    // on the third frame, and the shot follows on the fourth, so the real rhythm is one shot every
    // four frames.
    gun->shootTime = 0.04f;  // between two and three frames
    Tick();
    EXPECT_EQ(gun->bulletIndex, 1);
    // One shot adds 0.2 of stress, and with no decay the shots simply add up.
    EXPECT_NEAR(shake->stress(), 0.2f, 1e-5f);
    GameObject* first = gun->bullets[0].get();
    EXPECT_TRUE(first->activeSelf());
    // The weapon's damage of 35 has to reach the projectile, whose own field was never set here.
    EXPECT_FLOAT_EQ(first->GetComponent<BulletControllerPlayer>()->damage, 35);
    EXPECT_LT(Quaternion::Angle(first->transform()->rotation(), gun->transform()->rotation()), 0.01f);
    Tick(3);
    EXPECT_EQ(gun->bulletIndex, 1) << "three frames count the 0.04 s down";
    Tick();
    EXPECT_EQ(gun->bulletIndex, 2);
    // Twelve frames at four a shot are three more shots, taking the index from 2 to 5.
    Tick(12);
    EXPECT_EQ(gun->bulletIndex, 5);
    EXPECT_FLOAT_EQ(shake->stress(), 1) << "five shots saturate the shake";
    Tick(4);
    EXPECT_EQ(gun->bulletIndex, 0) << "the ring wraps after its last projectile";

    gun->shootTime = 0.001f;
    // Clearing the wait lets the first of the next frames fire, so the count does not depend on
    // the cadence before it.
    gun->shootDelta = 0;
    Tick(4);
    EXPECT_EQ(gun->bulletIndex, 2) << "a frame counts down, the next fires: never two shots in one frame";

    gun->shootTime = 0.1f;
    // Starts the 0.1 second wait afresh: the next frame fires and the two after it fall well
    // inside the wait.
    gun->shootDelta = 0;
    Tick();
    EXPECT_EQ(gun->bulletIndex, 3);
    // Releasing and pressing again must not clear the wait, or quick tapping would fire faster
    // than holding.
    gun->ShootingState(false);
    Tick();
    gun->ShootingState(true);
    Tick();
    EXPECT_EQ(gun->bulletIndex, 3) << "a press within shootTime of the last shot waits for it";
    RunFor(0.1f);
    EXPECT_EQ(gun->bulletIndex, 4);
}

// The ring is not filled beforehand, so firing begins while slots are still missing. The test asks
// only that the weapon gets through it: a full ring, an index that has moved and no more
// projectiles out than there are slots.
TEST_F(PlayerWeaponTest, AShotBeforeItsRingSlotIsBuiltIsSkipped) {
    gun->shootTime = 0.001f;
    gameManager->GunState(true);
    gun->ShootingState(true);
    Tick(12);
    EXPECT_EQ(gun->bullets.size(), 6u);
    EXPECT_GT(gun->bulletIndex, 0);
    EXPECT_LE(Flying(gun->bullets), 6);
}

TEST_F(PlayerWeaponTest, TheGunHandsItselfBackBelowATenthOfASecondAndTheRocketIsSoldOnlyThen) {
    gameManager->GunState(true);
    // Taken right after the purchase, so the later difference measures the whole time the gun was
    // held.
    float bought = Time::time();
    gun->ShootingState(true);
    RunFor(0.5f);
    gameManager->RocketState(true);
    EXPECT_FALSE(rocket->gameObject()->activeSelf()) << "one weapon at a time";
    EXPECT_EQ(gameManager->coinCount, 450);

    while (gun->gameObject()->activeSelf() && Time::time() < 20) Tick();
    // Ten seconds less the last tenth is 9.9, and the time must fall below the tenth, which takes
    // one more frame. The tolerance is a little over one frame.
    EXPECT_NEAR(Time::time() - bought, 9.9f + 1.0f / 60, 0.02f);
    EXPECT_LT(gun->remainTime, 0.1f);
    EXPECT_EQ(gun->remainTimeText->text, "0s");
    EXPECT_FALSE(gun->isShooting) << "the next purchase waits for a new press";
    EXPECT_FALSE(cam->playerGunIsOn);
    EXPECT_TRUE(gameManager->gunButton->activeSelf());
    // The index is noted after the hand-back; ten more frames must not move it.
    int shots = gun->bulletIndex;
    Tick(10);
    EXPECT_EQ(gun->bulletIndex, shots);

    gameManager->RocketState(true);
    EXPECT_TRUE(rocket->gameObject()->activeSelf());
    // The refused attempt cost nothing: 450 less 80 for the rocket.
    EXPECT_EQ(gameManager->coinCount, 370);
    EXPECT_TRUE(cam->playerRocketIsOn);
    EXPECT_FALSE(cam->playerGunIsOn);
    EXPECT_FALSE(gameManager->RocketButton->activeSelf());
    // The one-weapon rule is tried the other way round, with the rocket in hand.
    gameManager->GunState(true);
    EXPECT_FALSE(gun->gameObject()->activeSelf());
    // Ten seconds are enough because the weapon goes back about a tenth before its time is up.
    RunFor(10);
    EXPECT_FALSE(rocket->gameObject()->activeSelf());
    EXPECT_TRUE(gameManager->RocketButton->activeSelf());
}

// The ring is filled first, so an index of 0 means that no shot was tried and not that one was
// skipped for lack of a clone.
TEST_F(PlayerWeaponTest, TheDesktopRigOverridesTheFireControlAndTheGunRecoils) {
    FillRingOnce();
    GameObject* model = Make("GunModel", {0, 2, 0});
    GameObject* barrel = Make("Barrel", {0, 0, 1}, model);
    auto* rig = Make("Rig")->AddComponent<AdsController>();
    rig->playerGunScript = gun;
    rig->gunTransform = barrel->transform();
    Tick();
    gameManager->GunState(true);
    // The press goes through the fire control, yet the rig writes isShooting from the mouse
    // button, so the flag is false again after the frames below.
    gun->ShootingState(true);
    Tick(5);
    EXPECT_FALSE(gun->isShooting);
    EXPECT_EQ(gun->bulletIndex, 0) << "with the middle button up the fire control does nothing";
    Input::MouseButton(2, true);
    Tick();
    EXPECT_TRUE(gun->isShooting);
    EXPECT_EQ(gun->bulletIndex, 1);

    rig->ApplyKickback();
    // The kick takes 0.1 off the barrel's local z, from 1 to 0.9, and pitches it by 5 degrees
    // about x.
    EXPECT_NEAR(barrel->transform()->localPosition().z, 0.9f, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(barrel->transform()->localRotation(), Quaternion::Euler(-5, 0, 0)), 0, 0.01f);
    // Three seconds let the barrel ease back; the looser tolerances below allow for a return that
    // only comes close to the rest pose.
    RunFor(3);
    EXPECT_NEAR(barrel->transform()->localPosition().z, 1, 1e-3f);
    EXPECT_LT(Quaternion::Angle(barrel->transform()->localRotation(), Quaternion::identity()), 0.05f);
}

TEST_F(PlayerWeaponTest, LaserMarkerSitsOnWhatTheBeamHitsOrFarOut) {
    GameObject* pointer = Make("Laser", {0, 1, 0});
    auto* laser = pointer->AddComponent<LaserSensor>();
    laser->laserHead = Make("Dot")->transform();
    // Sets every bit, so no layer is left out of the beam's test.
    laser->layerMask = ~0;
    Tick();
    // With no hit the marker goes to 500, well past the beam's reach of 200.
    EXPECT_NEAR(laser->laserHead->position().z, 500, 1e-3f) << "nothing within 200";
    MakeBody("Wall", "Untagged", {0, 0, 150});
    Tick(2);
    // The wall's centre is at 150 and its near face half a unit before that, so the marker sits on
    // the surface.
    EXPECT_NEAR(laser->laserHead->position().z, 149.5f, 1e-3f);
}

}  // namespace
}  // namespace battlefield_test

/*
 * Fires single bullets at bodies placed in their path and checks where they stop, whether health
 * is lost and which effects appear. Fire completes a bullet while it is inactive and switches it
 * on last; FlyFor then steps the scene until the bullet has switched itself off or the time is up.
 * The bullet is only deactivated, so its position can still be read after the flight. The two
 * enablers from SetUp serve the bullets of a test, and their first object being active is the sign
 * that an effect was shown.
 */
#include "CombatFixture.h"
#include "game/combat/BulletControllerEnemy.h"
#include "game/combat/BulletControllerPlayer.h"
#include "game/combat/BulletPlayerNoDamage.h"
#include "game/combat/PlayerBase.h"
#include "platform/audio/AudioSystem.h"

namespace combat_test {
namespace {

// Bullets are fired along +z from the origin at 10 units per second with a 2-unit look-ahead.
class BulletTest : public CombatTest {
protected:
    // The base set-up runs first, as the enablers are built with the fixture's helpers.
    void SetUp() override {
        CombatTest::SetUp();
        impacts = MakeEnabler("Impact", 2);
        damageEffects = MakeEnabler("Damage", 2);
    }
    // The damage argument has no effect for BulletPlayerNoDamage, and only the friendly bullet
    // gets the second effect. Both choices are made at compile time, so a bullet class need not
    // have the fields it does not use.
    template <class B>
    B* Fire(float damage = 100) {
        GameObject* go = Make("Bullet", {0, 1, 0});
        go->SetActive(false);
        auto* b = go->AddComponent<B>();
        b->bulletspeed = 10;
        b->rayDis = 2;
        b->layerMask = Physics::AllLayers;
        b->hitEnabler = impacts;
        if constexpr (!std::is_same_v<B, BulletPlayerNoDamage>) b->damage = damage;
        if constexpr (std::is_same_v<B, BulletControllerPlayer>) b->damageEnabler = damageEffects;
        go->SetActive(true);
        return b;
    }
    // Steps until the bullet is gone or `seconds` have passed.
    void FlyFor(Component* bullet, float seconds = 2) {
        // The limit keeps a bullet that meets nothing from holding the test in the loop.
        float until = Time::time() + seconds;
        while (bullet->gameObject()->activeSelf() && Time::time() < until) Tick();
    }
    Enabler* impacts = nullptr;
    Enabler* damageEffects = nullptr;
};

TEST_F(BulletTest, FriendlyBulletDamagesTheEnemyItMeetsAndShowsBothEffects) {
    HealthControllerEnemy* enemy = MakeEnemy("Tank", {0, 1, 10});
    auto* bullet = Fire<BulletControllerPlayer>(100);
    FlyFor(bullet);
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
    // A hit of 100 costs a tenth, so health is kept as a fraction of a maximum of 1000.
    EXPECT_FLOAT_EQ(enemy->healthAmount, 0.9f);
    EXPECT_EQ(enemy->attacker.get(), nullptr) << "only the killing hit is remembered";
    Vector3 stop = bullet->transform()->position();
    // The enemy's near face is at z 9.5; with a look-ahead of 2 it can first be seen from 7.5.
    EXPECT_GE(stop.z, 7.5f);
    EXPECT_LE(stop.z, 9.5f) << "stops up to rayDis before what it hits";
    EXPECT_TRUE(impacts->objects[0]->activeSelf());
    EXPECT_EQ(impacts->objects[0]->transform()->position(), stop) << "at the bullet, not at the hit point";
    EXPECT_TRUE(damageEffects->objects[0]->activeSelf());
}

TEST_F(BulletTest, AnEnemyRightAtTheMuzzleIsHitThoughTheFirstStepPassesThroughHim) {
    // At 100 units per second the first step carries the bullet from z 0 to 2, through the
    // enemy's body (z 1 to 2): a look-ahead from there alone would never see him.
    HealthControllerEnemy* enemy = MakeEnemy("Towerman", {0, 1, 1.5f});
    auto* bullet = Fire<BulletControllerPlayer>(100);
    // Changed after activation but before the first frame, so the very first step already covers 2
    // units.
    bullet->bulletspeed = 100;
    FlyFor(bullet, 0.5f);
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(enemy->healthAmount, 0.9f);
}

// Whatever the ray meets first stops the bullet; only a living enemy takes damage.
struct StopCase {
    // Also becomes the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // Tells a living enemy from anything else: the dying one still has a health component but no
    // longer the tag.
    const char* tag;
    float damage;
};

class FriendlyBulletStops : public BulletTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(FriendlyBulletStops, WithAnImpactAndNoDamage) {
    const StopCase& c = GetParam();
    GameObject* thing = MakeBody(c.name, c.tag, {0, 1, 6});
    // Stands further along the same line, so a bullet that went through the first body would show
    // here.
    HealthControllerEnemy* behind = MakeEnemy("Behind", {0, 1, 12});
    // Even the wall gets a health component, so there is something to read a wrong hit from.
    auto* own = thing->AddComponent<HealthControllerEnemy>();
    auto* bullet = Fire<BulletControllerPlayer>(c.damage);
    FlyFor(bullet);
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
    EXPECT_TRUE(impacts->objects[0]->activeSelf());
    EXPECT_FALSE(damageEffects->objects[0]->activeSelf());
    EXPECT_EQ(own->healthAmount, 1);
    EXPECT_EQ(behind->healthAmount, 1);
    // With a damage of 0, unchanged health proves nothing. ReduceHealth leaves a MatNormal call
    // pending even for a zero hit, so its absence shows that the method was not reached.
    EXPECT_FALSE(own->IsInvoking("MatNormal")) << "no ReduceHealth call at all";
}

INSTANTIATE_TEST_SUITE_P(Cases, FriendlyBulletStops,
                         ::testing::Values(StopCase{"Wall", "Wall", 100}, StopCase{"DyingEnemy", "Untagged", 100},
                                           StopCase{"ShellProofEnemy", "Enemy", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulletTest, EnemyBulletWithNoDamageStillReachesReduceHealth) {
    HealthController* soldier = MakeSoldier("Rifleman", {0, 1, 8});
    auto* canvas = Make("Bar");
    // Hidden first, so that finding it active later can be put down to the hit.
    canvas->SetActive(false);
    soldier->healthCanvas = canvas;
    auto* bullet = Fire<BulletControllerEnemy>(0);
    FlyFor(bullet);
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
    EXPECT_EQ(soldier->healthAmount, 1);
    EXPECT_TRUE(canvas->activeSelf()) << "the zero hit shows the bar";
    EXPECT_TRUE(soldier->IsInvoking("MatNormal")) << "and flashes";
    EXPECT_TRUE(impacts->objects[0]->activeSelf());
}

TEST_F(BulletTest, EnemyBulletNeverDamagesTheBase) {
    GameObject* baseObject = MakeBody("Base", "Player", {0, 1, 8});
    auto* base = baseObject->AddComponent<PlayerBase>();
    // The damage is above zero, so an untouched base cannot be explained by an empty hit.
    auto* bullet = Fire<BulletControllerEnemy>(5);
    FlyFor(bullet);
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
    EXPECT_EQ(base->healthAmount, 1);
}

TEST_F(BulletTest, ABulletThatMeetsNothingFliesOn) {
    auto* bullet = Fire<BulletPlayerNoDamage>();
    // RunFor takes the place of FlyFor because the bullet is expected to outlive the wait.
    RunFor(1);
    EXPECT_TRUE(bullet->gameObject()->activeSelf());
    // One second at 10 units a second, with room for one step of 0.2.
    EXPECT_NEAR(bullet->transform()->position().z, 10, 0.21f);
    EXPECT_FALSE(impacts->objects[0]->activeSelf());
}

TEST_F(BulletTest, ShowBulletOnlySetsOffItsImpact) {
    HealthControllerEnemy* enemy = MakeEnemy("Tank", {0, 1, 5});
    auto* bullet = Fire<BulletPlayerNoDamage>();
    FlyFor(bullet);
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
    EXPECT_TRUE(impacts->objects[0]->activeSelf());
    // The enemy stood in the path and stopped the bullet, yet lost nothing.
    EXPECT_EQ(enemy->healthAmount, 1);
}

TEST_F(BulletTest, FriendlyBulletSoundsOnceForEveryActivation) {
    auto* speaker = Make("Muzzle")->AddComponent<AudioSource>();
    // Keeps the speaker silent by itself, so the voices counted come from the bullet.
    speaker->playOnAwake = false;
    GameObject* go = Make("Bullet");
    go->SetActive(false);
    auto* bullet = go->AddComponent<BulletControllerPlayer>();
    bullet->bulletspeed = 0;
    bullet->audioSource = speaker;
    // One second of sound, and no frame passes in this test, so earlier voices are still playing
    // when the count is read.
    bullet->audioClip = std::make_shared<AudioClip>(std::vector<float>(44100, 0.1f), 44100);
    bullet->soundVol = 0.5f;
    AudioSystem& sound = scene_->GetSystem<AudioSystem>();
    go->SetActive(true);
    EXPECT_TRUE(speaker->isPlaying());
    EXPECT_EQ(sound.voiceCount(), 1);
    go->SetActive(true);  // a take-over: already active, no new shot sound
    EXPECT_EQ(sound.voiceCount(), 1);
    // Switching off and on again is a new activation, and its voice joins the first one instead of
    // replacing it.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(sound.voiceCount(), 2);
}

}  // namespace
}  // namespace combat_test

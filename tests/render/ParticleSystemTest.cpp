/*
 * Runs a parent emitter and its child through frames of fixed length and checks what the particle
 * system then reports: counts, positions, velocities and play state. The fixture hands over both
 * emitters already playing, so tests that need exact counts first stop and clear them, change the
 * fields and call Play again. The tests of a single burst share one body, which takes the fields
 * to change, the time to run and the check to make from a table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/math/Random.h"
#include "platform/render/ParticleSystem.h"
#include "render/RenderFixture.h"

namespace platform {
namespace {

class Particles : public RenderFixture {
protected:
    // A flame: a looping emitter with a child smoke emitter.
    void SetUp() override {
        RenderFixture::SetUp();
        flame = Spawn<ParticleSystem>("Flame");
        Setup(flame);
        smoke = Spawn<ParticleSystem>("Smoke", flame->gameObject());
        Setup(smoke);
    }
    // At 60 per second and 0.5 s of life an emitter levels off at 60 x 0.5 = 30 particles, with
    // one new particle per 1/60 s frame.
    static void Setup(ParticleSystem* p) {
        p->rateOverTime = 60;
        p->startLifetime = 0.5f;
        p->duration = 1;
        p->looping = true;
    }
    // Runs frames of 1/60 s until `seconds` have passed.
    void Run(float seconds) { Tick(static_cast<int>(seconds * 60.0f + 0.5f)); }

    ParticleSystem* flame = nullptr;
    ParticleSystem* smoke = nullptr;
};

TEST_F(Particles, PlayOnAwakeEmitsAtTheRateAndParticlesMoveAndDie) {
    EXPECT_TRUE(flame->isPlaying());
    EXPECT_TRUE(flame->isEmitting());
    Run(0.25f);
    EXPECT_NEAR(15, flame->particleCount(), 1) << "60 per second for a quarter second";
    // 1.25 s in all is past the duration of 1 s, so this also shows that looping carries emission
    // over the end of a cycle.
    Run(1.0f);
    EXPECT_NEAR(30, flame->particleCount(), 1) << "steady state: rate x lifetime";
    for (const Particle& p : flame->particles()) {
        EXPECT_GT(p.remainingLifetime, 0.0f);
        EXPECT_LE(p.remainingLifetime, 0.5f);
        // Emitted along the cone around +z at startSpeed: the older, the further out.
        float age = p.startLifetime - p.remainingLifetime;
        // Holds for straight flight at constant speed from the origin; drag or gravity on the
        // flame would break it.
        EXPECT_NEAR(age * flame->startSpeed, p.position.magnitude(), 1e-3f);
        EXPECT_GT(p.position.z, -1e-4f);
    }
}

TEST_F(Particles, StopWithChildrenStopsEmittingAndTheParticlesLiveOut) {
    Run(0.5f);
    int flameBefore = flame->particleCount(), smokeBefore = smoke->particleCount();
    ASSERT_GT(flameBefore, 0);
    ASSERT_GT(smokeBefore, 0);
    flame->Stop();  // with children, stop emitting
    for (ParticleSystem* p : {flame, smoke}) {
        EXPECT_FALSE(p->isEmitting());
        EXPECT_TRUE(p->isPlaying()) << "still playing while particles are alive";
    }
    // Half of the 0.5 s lifetime: the older particles are gone, the younger remain. Together with
    // the 0.3 s below it makes 0.55 s, longer than the last one can live.
    Run(0.25f);
    EXPECT_GT(flame->particleCount(), 0);
    EXPECT_LT(flame->particleCount(), flameBefore) << "no new ones; old ones die";
    EXPECT_GT(smoke->particleCount(), 0);
    Run(0.3f);
    for (ParticleSystem* p : {flame, smoke}) {
        EXPECT_EQ(0, p->particleCount());
        EXPECT_FALSE(p->isPlaying());
        EXPECT_TRUE(p->isStopped());
    }
    flame->Play();
    Run(0.1f);
    EXPECT_TRUE(smoke->isEmitting()) << "Play reaches the children too";
    EXPECT_GT(smoke->particleCount(), 0);
}

TEST_F(Particles, StopWithoutChildrenAndStopAndClear) {
    Run(0.5f);
    flame->Stop(false);
    EXPECT_FALSE(flame->isEmitting());
    EXPECT_TRUE(smoke->isEmitting());
    // The flame has already stopped emitting, yet this call must still clear it and reach the
    // smoke, which is running.
    flame->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(0, flame->particleCount());
    EXPECT_EQ(0, smoke->particleCount());
    EXPECT_FALSE(flame->isPlaying());
    EXPECT_FALSE(smoke->isPlaying());
}

TEST_F(Particles, BurstsFireOncePerLoopAndAOneShotEnds) {
    flame->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    flame->rateOverTime = 0;
    // Ten seconds outlasts the looping part of the test, so no death hides a burst and the counts
    // simply add up.
    flame->startLifetime = 10;
    // Time, count, cycles, interval: the second burst gives 5 at 0.5 s and 5 more 0.1 s later.
    flame->bursts = {{0.0f, 20, 1, 0.01f}, {0.5f, 5, 2, 0.1f}};
    flame->Play(false);
    Tick(1);
    EXPECT_EQ(20, flame->particleCount()) << "a burst at 0 goes off in the first frame";
    Run(0.7f);
    EXPECT_EQ(30, flame->particleCount()) << "two cycles of five at 0.5 and 0.6";
    // 1 + 42 + 21 frames make 64, or 1.07 s: the new loop has fired the burst at 0 again, 30 + 20,
    // but not yet the one at 0.5.
    Run(0.35f);
    EXPECT_EQ(50, flame->particleCount()) << "the loop starts over";

    flame->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    flame->looping = false;
    flame->startLifetime = 0.2f;
    flame->Play(false);
    Run(1.1f);
    EXPECT_FALSE(flame->isEmitting()) << "a one-shot stops emitting after its duration";
    Run(0.3f);
    EXPECT_FALSE(flame->isPlaying());
    EXPECT_EQ(0, flame->particleCount());
}

TEST_F(Particles, DeactivationClearsAndActivationStartsOver) {
    Run(0.5f);
    // The smoke hangs under the flame's object, so it goes inactive with it.
    flame->gameObject()->SetActive(false);
    EXPECT_EQ(0, flame->particleCount());
    EXPECT_FALSE(smoke->isPlaying());
    Run(0.5f);
    flame->gameObject()->SetActive(true);
    EXPECT_TRUE(flame->isEmitting()) << "play on awake starts it again";
    EXPECT_EQ(0.0f, flame->time());
    flame->playOnAwake = false;
    flame->gameObject()->SetActive(false);
    flame->gameObject()->SetActive(true);
    EXPECT_FALSE(flame->isPlaying());
}

TEST_F(Particles, WorldSpaceParticlesStayBehindAMovingEmitterAndTheGameRandomIsUntouched) {
    Random::InitState(7);
    float expected = Random::value();
    // Seeding again rewinds the generator: had the effect drawn from it, the value read at the end
    // would no longer match the expected one.
    Random::InitState(7);
    flame->simulationSpace = ParticleSystemSimulationSpace::World;
    flame->shape = ParticleSystemShape::Point;
    flame->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    flame->Emit(1);
    // Moved after the emission but before the frame, so a particle that followed its emitter would
    // turn up at x = 100.
    flame->transform()->SetPosition({100, 0, 0});
    Tick(1);
    ASSERT_GE(flame->particleCount(), 1);
    EXPECT_NEAR(0.0f, flame->particles()[0].position.x, 1e-4f) << "a world-space particle does not follow";
    EXPECT_NEAR(flame->startSpeed / 60.0f, flame->WorldPosition(flame->particles()[0]).z, 1e-4f);
    EXPECT_EQ(expected, Random::value()) << "effects draw from their own generator";
}

// One burst of a one-shot effect, looked at after `after` seconds.
struct Look {
    const char* name;
    // Called after the shared values are set and before Play, so a case can override them.
    void (*set)(ParticleSystem&);
    float after;
    void (*check)(const ParticleSystem&);
};

class ParticleLooks : public Particles, public ::testing::WithParamInterface<Look> {};

TEST_P(ParticleLooks, OneBurst) {
    flame->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    ParticleSystem& p = *flame;
    p.rateOverTime = 0;
    p.looping = false;
    p.startSpeed = 10;
    p.startLifetime = 2;
    p.bursts = {ParticleBurst{0, 200, 1, 0.01f}};
    GetParam().set(p);
    p.Play(false);
    Run(GetParam().after);
    // With no living particle the loops in the checks would pass without testing anything.
    ASSERT_GT(p.particleCount(), 0);
    GetParam().check(p);
}

float Speed(const Particle& q) { return q.velocity.magnitude(); }

// The run times stay below the shared lifetime of 2 s, so a burst is still alive when it is
// checked. A time of 0.02 s comes to a single frame, as 0.02 x 60 + 0.5 is cut down to 1.
INSTANTIATE_TEST_SUITE_P(
    Extensions, ParticleLooks,
    ::testing::Values(
        Look{"no_spread_every_particle_alike", [](ParticleSystem&) {}, 0.1f,
             [](const ParticleSystem& p) {
                 for (const Particle& q : p.particles()) {
                     EXPECT_NEAR(Speed(q), 10, 1e-3f);
                     EXPECT_FLOAT_EQ(q.startLifetime, 2);
                     EXPECT_FLOAT_EQ(q.size, 1);
                 }
             }},
        Look{"spread_stays_between_the_start_value_and_its_fraction",
             [](ParticleSystem& p) { p.startSpeedSpread = p.startSizeSpread = p.startLifetimeSpread = 0.5f; }, 0.02f,
             [](const ParticleSystem& p) {
                 // A spread of 0.5 lets a value fall anywhere from half of its start value up to
                 // the whole: speeds 5 to 10, lifetimes 1 to 2, sizes 0.5 to 1.
                 float least = 10, most = 0;
                 for (const Particle& q : p.particles()) {
                     least = std::min(least, Speed(q));
                     most = std::max(most, Speed(q));
                     EXPECT_GE(q.startLifetime, 1.0f - 1e-4f);
                     EXPECT_LE(q.startLifetime, 2.0f);
                     EXPECT_GE(q.startSize, 0.5f - 1e-4f);
                     EXPECT_LE(q.startSize, 1.0f);
                 }
                 EXPECT_GE(least, 5 - 1e-3f);
                 EXPECT_LE(most, 10 + 1e-3f);
                 EXPECT_GT(most - least, 3) << "the burst breaks up";
             }},
        Look{"a_spread_over_one_never_turns_a_value_round",
             [](ParticleSystem& p) { p.startSizeSpread = p.startLifetimeSpread = 7; }, 0.02f,
             [](const ParticleSystem& p) {
                 // Taken literally, a spread of 7 would allow a factor of 1 - 7 = -6. Sizes may
                 // bottom out at zero, but a lifetime must stay above it, since age is also
                 // measured as a fraction of the lifetime.
                 for (const Particle& q : p.particles()) {
                     EXPECT_GE(q.size, 0.0f);
                     EXPECT_GT(q.startLifetime, 0.0f);
                 }
             }},
        Look{"drag_slows_a_blast_the_same_at_any_frame_rate", [](ParticleSystem& p) { p.drag = 2; }, 0.5f,
             [](const ParticleSystem& p) {
                 // At age 0.5 s the speed is 10 x e^-1 = 3.68. Cutting it by drag x frame time in
                 // each of 30 frames would give 3.62 instead, outside the tolerance, and the error
                 // would change with the frame rate.
                 for (const Particle& q : p.particles())
                     EXPECT_NEAR(Speed(q), 10 * std::exp(-2 * (q.startLifetime - q.remainingLifetime)), 1e-2f);
             }},
        Look{"gravity_pulls_debris_down_and_drag_holds_it_back",
             [](ParticleSystem& p) {
                 // Starting at rest leaves gravity and drag as the only source of velocity.
                 p.startSpeed = 0;
                 p.gravityModifier = 1;
                 p.drag = 1;
             },
             0.5f,
             [](const ParticleSystem& p) {
                 // v = g (1 - e^-t) with the drag of 1 per second
                 for (const Particle& q : p.particles()) {
                     float age = q.startLifetime - q.remainingLifetime;
                     EXPECT_NEAR(q.velocity.y, -9.81f * (1 - std::exp(-age)), 0.1f);
                     // Velocities are negative, so greater means slower. At 0.5 s the fall is
                     // -3.86 with drag and -4.91 without; the bound of nine tenths is -4.41.
                     EXPECT_GT(q.velocity.y, -9.81f * age * 0.9f) << "without drag it would be " << -9.81f * age;
                 }
             }},
        Look{"each_particle_shrinks_from_its_own_size",
             [](ParticleSystem& p) {
                 p.startSizeSpread = 0.8f;
                 p.endSizeMultiplier = 0;
             },
             1.0f,
             [](const ParticleSystem& p) {
                 for (const Particle& q : p.particles()) {
                     // Here age is the fraction of life used up, not seconds: after 1 s of 2 it is
                     // 0.5, and a particle has half of its own start size left.
                     float age = 1 - q.remainingLifetime / q.startLifetime;
                     EXPECT_NEAR(q.size, q.startSize * (1 - age), 1e-3f);
                 }
             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Particles, AReplayedEffectReusesItsRoomForParticles) {
    flame->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    flame->rateOverTime = 0;
    flame->looping = false;
    // Two cycles of 40, at 0 and 0.05 s, are both out by 0.2 s, and the 0.5 s lifetime keeps all
    // 80 alive.
    flame->bursts = {ParticleBurst{0, 40, 2, 0.05f}};
    flame->Play(false);
    Run(0.2f);
    EXPECT_EQ(flame->particleCount(), 80);
    // Taken once the list is at its full 80, so an unchanged address later means that clearing
    // kept the storage and refilling did not reallocate it.
    const Particle* room = flame->particles().data();
    for (int shot = 0; shot < 5; ++shot) {
        flame->gameObject()->SetActive(false);
        flame->gameObject()->SetActive(true);
        // Activation has already started the effect through play on awake; this second start must
        // not double the burst, hence still 80.
        flame->Play(false);
        Run(0.2f);
        ASSERT_EQ(flame->particleCount(), 80);
        EXPECT_EQ(flame->particles().data(), room) << "a pooled effect made its list once, at shot " << shot;
    }
}

TEST_F(Particles, PausedTimeFreezesParticles) {
    Run(0.2f);
    Time::SetTimeScale(0);
    // A copy, so that the frames below cannot change it. Thirty frames would be a whole lifetime
    // if time were running.
    std::vector<Particle> before = flame->particles();
    Tick(30);
    ASSERT_EQ(before.size(), flame->particles().size());
    EXPECT_EQ(before[0].position, flame->particles()[0].position);
    Time::SetTimeScale(1);
}

}  // namespace
}  // namespace platform

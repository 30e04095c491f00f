#pragma once
#include <vector>

#include "platform/content/Reflection.h"
#include "platform/math/Color.h"
#include "platform/math/Random.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class ParticleSystemShape { Cone, Sphere, Point };

template <>
struct EnumNames<ParticleSystemSimulationSpace> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"Local", 0}, {"World", 1}}; }
};
template <>
struct EnumNames<ParticleSystemShape> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"Cone", 0}, {"Sphere", 1}, {"Point", 2}}; }
};

// `count` particles at `time` seconds into each loop, repeated `cycles` times `interval` apart.
struct ParticleBurst {
    float time = 0;
    int count = 30;
    int cycles = 1;
    float interval = 0.01f;
    static void Reflect(StructBuilder<ParticleBurst>& b);
};

struct Particle {
    Vector3 position;  // in the system's simulation space
    Vector3 velocity;
    Color color;
    float size = 1;
    float startSize = 1;  // this particle's own, drawn from the system's start size and spread
    float startLifetime = 1;
    float remainingLifetime = 1;
};

// Emits particles over time and in bursts, and moves the live ones on the CPU each frame (after
// LateUpdate) so the renderer and tests can see them. Stopping the emission lets the particles
// already out live their lifetime; the system counts as playing until the last one is gone.
class ParticleSystem : public Component {
public:
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    float gravityModifier = 0.0f;
    // Each particle's lifetime, speed and size fall short of the start values by up to this
    // fraction (0..1), so a burst breaks up into sparks, puffs and chunks instead of one ring.
    float startLifetimeSpread = 0.0f;
    float startSpeedSpread = 0.0f;
    float startSizeSpread = 0.0f;
    float drag = 0.0f;  // fraction of speed lost per second: a blast flies out, then hangs
    int maxParticles = 1000;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float rateOverTime = 10.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    ParticleSystemShape shape = ParticleSystemShape::Cone;
    float shapeAngle = 25.0f;        // cone half-angle around +z, degrees
    float shapeRadius = 1.0f;        // sphere radius
    bool colorOverLifetime = false;  // fade from startColor to endColor
    Color endColor = Color::clear();
    float endSizeMultiplier = 1.0f;  // size at death relative to the start size
    int randomSeed = 1;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits `count` particles now, whether or not the system is emitting.
    void Emit(int count);

    // Emitting, or particles still alive.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current loop.
    float time() const { return time_; }
    Vector3 WorldPosition(const Particle& p) const;

    // Advances the particles by dt scaled seconds; the render system calls it every frame.
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<ParticleSystem>& r);

private:
    // Bound methods take the defaults: children included, emission stopped.
    void PlayBound() { Play(true); }
    void StopBound() { Stop(true); }
    void StopEmittingAndClearBound() { Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear); }
    void ClearBound() { Clear(true); }
    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& f);

    void Age(float dt);
    // Rate and bursts over the loop time [from, to).
    void EmitOver(float from, float to);
    void EmitOne();
    void AdvanceEmission(float dt);
    // start value x (1 - spread x a random 0..1)
    float Spread(float value, float spread);
    // How many particles the effect can hold at once, so that the list is made once.
    int PeakCount() const;

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float delayLeft_ = 0;
    float rateCarry_ = 0;
    Random::Generator random_;
    bool seeded_ = false;
};

}  // namespace platform

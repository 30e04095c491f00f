/*
 * Emits, moves and retires the particles of one effect. Play starts the emission clock, and
 * Simulate ages the living particles before it advances that clock, which turns the rate and the
 * bursts into EmitOne calls. emitting_ says whether the clock still runs, playing_ whether there
 * is anything left to simulate, so a stopped effect goes on until its last particle dies. OnEnable
 * and OnDisable add the system to the RenderSystem and take it out.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"

namespace platform {

void ParticleBurst::Reflect(StructBuilder<ParticleBurst>& b) {
    b.Field("time", &ParticleBurst::time);
    b.Field("count", &ParticleBurst::count);
    b.Field("cycles", &ParticleBurst::cycles);
    b.Field("interval", &ParticleBurst::interval);
}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    if (!withChildren) return f(*this);
    // This system isn't called separately here, so it is reached as part of the list.
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>()) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        // A system that is still emitting isn't restarted. One that was stopped starts its clock
        // afresh and keeps the particles still alive.
        if (p.emitting_) return;
        p.emitting_ = true;
        p.playing_ = true;
        p.time_ = 0;
        p.rateCarry_ = 0;
        p.delayLeft_ = std::max(0.0f, p.startDelay);
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& p) {
        p.emitting_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p.particles_.clear();
        // With particles left, playing_ stays true so that Simulate can age them out.
        p.playing_ = !p.particles_.empty();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        p.particles_.clear();
        // Clearing doesn't stop emission: a running system stays in play with an empty list.
        p.playing_ = p.emitting_;
    });
}

// Works without Play. Setting playing_ lets Simulate move these particles while emission is off,
// and maxParticles still limits them.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
    if (!particles_.empty()) playing_ = true;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSystemSimulationSpace::World ? p.position
                                                                   : transform()->TransformPoint(p.position);
}

int ParticleSystem::PeakCount() const {
    float peak = std::max(0.0f, rateOverTime) * std::max(startLifetime, 0.0f) + 1.0f;
    for (const ParticleBurst& b : bursts) peak += static_cast<float>(std::max(0, b.count) * std::max(1, b.cycles));
    return std::clamp(static_cast<int>(std::ceil(peak)), 0, std::max(maxParticles, 0));
}

// The spread only lowers a value: 10 with a spread of 0.3 and a draw of 0.5 gives 10 * (1 - 0.15)
// = 8.5. Without a spread no random number is drawn.
float ParticleSystem::Spread(float value, float spread) {
    if (spread <= 0) return value;
    return value * (1.0f - Mathf::Clamp01(spread) * random_.value());
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    // Seeding happens once, not at each Play, so a replay continues the random sequence instead of
    // repeating it.
    if (!seeded_) {
        // Each system draws from its own generator, so effects never disturb the game's random numbers.
        random_.Seed(static_cast<uint32_t>(randomSeed) * 2654435761u ^ id().index);
        seeded_ = true;
        // Pooled effects replay all battle long: the list is sized once, at the first emission,
        // and keeps its room when cleared.
        particles_.reserve(static_cast<size_t>(PeakCount()));
    }
    Vector3 dir, offset;
    switch (shape) {
        case ParticleSystemShape::Cone: {
            float half = Mathf::Clamp(shapeAngle, 0.0f, 90.0f) * Mathf::Deg2Rad;
            // The square root pushes directions outwards. An even draw of the angle would crowd
            // them around the axis, where a ring of given width covers less area.
            float cosAngle = std::cos(half * std::sqrt(random_.value()));
            float around = random_.Range(0.0f, 2.0f * Mathf::PI);
            float s = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
            dir = {s * std::cos(around), s * std::sin(around), cosAngle};
            break;
        }
        case ParticleSystemShape::Sphere: {
            // An even draw of z gives directions spread evenly over the sphere, with no crowding
            // at the poles.
            float z = random_.Range(-1.0f, 1.0f), around = random_.Range(0.0f, 2.0f * Mathf::PI);
            float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = {s * std::cos(around), s * std::sin(around), z};
            // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius, and
            // the inner ball of that size holds one eighth of the volume.
            offset = dir * (shapeRadius * std::cbrt(random_.value()));
            break;
        }
        case ParticleSystemShape::Point:
            dir = Vector3::forward();
            break;
    }
    Particle p;
    p.position = offset;
    p.velocity = dir * Spread(startSpeed, startSpeedSpread);
    // World particles are placed once, at birth, and don't follow the object afterwards. Velocity
    // takes the rotation only, so the object's scale doesn't change the speed.
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = transform()->TransformPoint(offset);
        p.velocity = transform()->rotation() * p.velocity;
    }
    p.color = startColor;
    p.size = p.startSize = Spread(startSize, startSizeSpread);
    // The lower limit keeps the lifetime above zero, because Age divides by it.
    p.startLifetime = p.remainingLifetime = std::max(Spread(startLifetime, startLifetimeSpread), 1e-4f);
    particles_.push_back(p);
}

void ParticleSystem::Age(float dt) {
    Vector3 gravity = Vector3{0, -9.81f, 0} * gravityModifier;
    // Local particles store velocity in the object's space, so gravity is turned into that space
    // to keep pulling down in the world.
    if (simulationSpace == ParticleSystemSimulationSpace::Local)
        gravity = Quaternion::Inverse(transform()->rotation()) * gravity;
    // Exact for any step, so the look does not depend on the frame rate.
    const float keep = drag > 0 ? std::exp(-drag * dt) : 1.0f;
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        // Age runs from 0 at birth to 1 at death. Halfway, a start size of 2 with an end
        // multiplier of 0.5 gives 2 * 0.75 = 1.5.
        float age = 1.0f - Mathf::Clamp01(p.remainingLifetime / p.startLifetime);
        if (colorOverLifetime) p.color = Color::Lerp(startColor, endColor, age);
        p.size = p.startSize * Mathf::LerpUnclamped(1.0f, endSizeMultiplier, age);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
}

void ParticleSystem::EmitOver(float from, float to) {
    // The fraction carries over to the next step, so low rates aren't lost. At a rate of 10 and
    // steps of 0.25, the first step makes 2.5, emits 2 and keeps 0.5; the second makes 3 and emits
    // 3.
    rateCarry_ += std::max(0.0f, rateOverTime) * (to - from);
    int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    for (const ParticleBurst& b : bursts)
        for (int k = 0; k < std::max(1, b.cycles); ++k) {
            // A burst at 0.5 with 3 cycles and an interval of 0.2 falls due at 0.5, 0.7 and 0.9.
            // The range includes `from` but not `to`, so a burst on the border of two steps fires
            // once, in the later one.
            float at = b.time + static_cast<float>(k) * b.interval;
            if (at >= from && at < to) n += b.count;
        }
    for (int i = 0; i < n; ++i) EmitOne();
}

void ParticleSystem::AdvanceEmission(float dt) {
    // A delay that ends inside the step leaves the rest for emission: 0.1 left and a step of 0.25
    // emits over 0.15.
    if (delayLeft_ > 0) {
        float used = std::min(delayLeft_, dt);
        delayLeft_ -= used;
        dt -= used;
        if (delayLeft_ > 0) return;
    }
    // The minimum length guarantees progress in the loop below, which would never end on a looping
    // effect of length 0.
    const float length = std::max(duration, 1e-3f);
    // A burst at time 0 falls due in the first step after Play.
    while (emitting_ && dt > 0) {
        // A step is cut at the end of the cycle so that bursts near both ends fire. With length 1,
        // time 0.9 and a step of 0.3, it covers 0.9 to 1.0, then 0 to 0.2.
        float step = std::min(dt, length - time_);
        EmitOver(time_, time_ + step);
        time_ += step;
        dt -= step;
        if (time_ < length) break;
        if (!looping) {
            emitting_ = false;
            break;
        }
        time_ = 0;
    }
}

void ParticleSystem::Simulate(float dt) {
    if (!playing_ || dt <= 0) return;
    // Ageing comes first, so particles born in this step aren't moved or aged until the next one.
    Age(dt);
    if (emitting_) AdvanceEmission(dt);
    playing_ = emitting_ || !particles_.empty();
}

void ParticleSystem::OnEnable() {
    scene()->GetSystem<RenderSystem>().Add(this);
    // Only this system starts; children with their own playOnAwake start from their own OnEnable.
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // The render system is looked up in a way that can yield null, so removal is skipped when
    // there is none.
    if (RenderSystem* rs = RenderSystem::Of(scene())) rs->Remove(this);
    // An effect switched off vanishes; switched on again it starts over.
    emitting_ = false;
    playing_ = false;
    particles_.clear();
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& r) {
    r.Field("duration", &ParticleSystem::duration);
    r.Field("looping", &ParticleSystem::looping);
    r.Field("playOnAwake", &ParticleSystem::playOnAwake);
    r.Field("startDelay", &ParticleSystem::startDelay);
    r.Field("startLifetime", &ParticleSystem::startLifetime);
    r.Field("startSpeed", &ParticleSystem::startSpeed);
    r.Field("startSize", &ParticleSystem::startSize);
    r.Field("startColor", &ParticleSystem::startColor);
    r.Field("gravityModifier", &ParticleSystem::gravityModifier);
    r.Field("startLifetimeSpread", &ParticleSystem::startLifetimeSpread);
    r.Field("startSpeedSpread", &ParticleSystem::startSpeedSpread);
    r.Field("startSizeSpread", &ParticleSystem::startSizeSpread);
    r.Field("drag", &ParticleSystem::drag);
    r.Field("maxParticles", &ParticleSystem::maxParticles);
    r.Field("simulationSpace", &ParticleSystem::simulationSpace);
    r.Field("rateOverTime", &ParticleSystem::rateOverTime);
    r.Field("bursts", &ParticleSystem::bursts);
    r.Field("shape", &ParticleSystem::shape);
    r.Field("shapeAngle", &ParticleSystem::shapeAngle);
    r.Field("shapeRadius", &ParticleSystem::shapeRadius);
    r.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    r.Field("endColor", &ParticleSystem::endColor);
    r.Field("endSizeMultiplier", &ParticleSystem::endSizeMultiplier);
    r.Field("randomSeed", &ParticleSystem::randomSeed);
    r.Method("Play", &ParticleSystem::PlayBound);
    r.Method("Stop", &ParticleSystem::StopBound);
    r.Method("StopEmittingAndClear", &ParticleSystem::StopEmittingAndClearBound);
    r.Method("Clear", &ParticleSystem::ClearBound);
    r.Method("Emit", &ParticleSystem::Emit);
}

}  // namespace platform

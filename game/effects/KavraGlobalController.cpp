/*
 * Runs each environment cycle as its own coroutine, which walks the cycle's steps and waits for
 * one to finish before the next begins. A step switches its effects on, links its shader
 * properties to the following step, shows its starting values, holds, blends and switches its
 * effects off. Coroutines keep indices across waits and look the records up again afterwards,
 * because the lists may have changed meanwhile. The public methods for tools reach the same
 * records through the same checked lookups, so an index out of range leads to no action.
 */
#include "game/effects/KavraGlobalController.h"

#include <algorithm>

#include "game/effects/EditorUtilities.h"
#include "platform/content/Reflection.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/Time.h"

namespace game {

using namespace platform;

namespace {

// Turns an index into a pointer, or null when it lies outside the list. The pointer refers into
// the vector itself, so it must not be kept across a wait or any change of the list's size.
template <class T>
T* At(std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}
template <class T>
const T* At(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}

Color Blend(const Color& a, const Color& b, float t) {
    // Clamping keeps the result between the two colours even if t overshoots; alpha is blended
    // like the other channels.
    float k = Mathf::Clamp01(t);
    return {a.r + k * (b.r - a.r), a.g + k * (b.g - a.g), a.b + k * (b.b - a.b), a.a + k * (b.a - a.a)};
}

// Every material of `inner` is one of `outer`'s.
bool MaterialsWithin(const ShaderData& inner, const ShaderData& outer) {
    for (const auto& m : inner.materials)
        if (std::find(outer.materials.begin(), outer.materials.end(), m) == outer.materials.end()) return false;
    // An inner entry without materials also ends here, so it fits any outer entry.
    return true;
}

}  // namespace

void KavraGlobalController::Start() {
    for (int i = 0; i < static_cast<int>(cycles.size()); ++i) ExecuteCycling(i);
}

void KavraGlobalController::ExecuteCycling(int cycleIndex) { StartCoroutine(InternalExecuteCycling(cycleIndex)); }

Coroutine KavraGlobalController::InternalExecuteCycling(int cycleIndex) {
    int passes = 0;
    while (true) {
        // Looked up again after every wait: tools may edit the lists between frames.
        CycleData* cycle = At(cycles, cycleIndex);
        // A cycle without steps ends at once instead of spinning.
        if (!cycle || cycle->steps.empty()) co_return;
        // Checked before each pass: repeat 2 plays passes 0 and 1 and ends at the third check,
        // while repeat 0 ends before anything plays.
        if (cycle->repeat != -1 && passes >= cycle->repeat) co_return;
        for (int i = 0;; ++i) {
            cycle = At(cycles, cycleIndex);
            if (!cycle || i >= static_cast<int>(cycle->steps.size())) break;
            // The last step blends towards the first: with three steps, index 2 gets next 0. A
            // single step is its own next.
            int next = (i + 1) % static_cast<int>(cycle->steps.size());
            co_await ApplyCycling(cycleIndex, i, next);
        }
        ++passes;
    }
}

Coroutine KavraGlobalController::ApplyCycling(int cycleIndex, int stateIndex, int nextIndex) {
    CycleStepData* step = Step(cycleIndex, stateIndex);
    if (!step) co_return;
    EnableParticles(*step);
    for (const Ref<GameObject>& go : step->gameObjects)
        if (go) go->SetActive(true);
    // Links come before the first shader update, since that update supplies the lookup that
    // follows them.
    SetNextStepValues(cycleIndex, stateIndex, nextIndex);
    SetLight(cycleIndex, stateIndex);
    UpdateAudioDataArray(cycleIndex, stateIndex, 0);
    UpdateShaders(cycleIndex, stateIndex, 0);
    co_await WaitSeconds(step->time);

    // Taken after the hold, so elapsed time covers the blend alone.
    const float start = Time::time();
    while (true) {
        step = Step(cycleIndex, stateIndex);
        if (!step) co_return;
        float elapsed = Time::time() - start;
        // The blend phase lasts transitionTime times repeat, with repeat counted as at least 1.
        // With transitionTime 2 and repeat 3 it lasts 6 s, but t reaches 1 after 2 s and stays
        // there. A transitionTime of 0 leaves at once, and the light then changes when the next
        // step sets it.
        if (!(elapsed < step->transitionTime * static_cast<float>(std::max(step->repeat, 1)))) break;
        float t = step->transitionTime == 0 ? 0 : Mathf::Clamp01(elapsed / step->transitionTime);
        UpdateShaders(cycleIndex, stateIndex, t);
        UpdateLight(cycleIndex, stateIndex, nextIndex, t);
        UpdateAudioDataArray(cycleIndex, stateIndex, t);
        co_await WaitSeconds(step->transitionTimeStep);
    }
    // The light stays as its last update left it.
    UpdateShaders(cycleIndex, stateIndex, 1);
    UpdateAudioDataArray(cycleIndex, stateIndex, 1);
    // Runs before the next step starts, so an object listed in both steps is switched off first
    // and then on again.
    OnCompleted(*step);
}

// For each shader entry, finds the first entry of the next step with the same shader name whose
// materials all belong to this entry, then pairs properties by name. Links are stored as indices,
// not pointers, so they survive a reallocation of the lists.
void KavraGlobalController::SetNextStepValues(int cycleIndex, int stateIndex, int nextIndex) {
    CycleStepData* step = Step(cycleIndex, stateIndex);
    const CycleStepData* next = Step(cycleIndex, nextIndex);
    if (!step || !next) return;
    for (ShaderData& entry : step->shaderDataList) {
        int partner = -1;
        for (int f = 0; f < static_cast<int>(next->shaderDataList.size()) && partner < 0; ++f) {
            const ShaderData& candidate = next->shaderDataList[static_cast<size_t>(f)];
            // The test is one-way: an entry with materials A and B accepts a candidate with only
            // A, but an entry with only A rejects a candidate with both.
            if (candidate.shaderName == entry.shaderName && MaterialsWithin(candidate, entry)) partner = f;
        }
        if (partner < 0) continue;
        const auto& theirs = next->shaderDataList[static_cast<size_t>(partner)].shaderPropertyGroups.properties;
        for (ShaderProperty& p : entry.shaderPropertyGroups.properties)
            for (int q = 0; q < static_cast<int>(theirs.size()); ++q)
                if (theirs[static_cast<size_t>(q)].name == p.name) {
                    // For example, {1, 0, 2} means step 1, its shader entry 0, property 2. The
                    // first property with the same name wins.
                    p._nextInCycle = {nextIndex, partner, q};
                    break;
                }
    }
}

void KavraGlobalController::UpdateShaders(int cycleIndex, int stateIndex, float t) {
    CycleStepData* step = Step(cycleIndex, stateIndex);
    if (!step) return;
    // Links are resolved when followed, so edits to the next step's values during a blend are
    // picked up.
    auto partner = [this, cycleIndex](const ShaderPropertyLink& link) { return Partner(cycleIndex, link); };
    for (const ShaderData& entry : step->shaderDataList) entry.Apply(t, partner);
}

void KavraGlobalController::UpdateAudioDataArray(int cycleIndex, int stateIndex, float t) {
    CycleStepData* step = Step(cycleIndex, stateIndex);
    if (!step) return;
    // Volumes blend between two values of the same step, unlike the light, which heads for the
    // next step's values. From 0.2 to 0.8, t 0.5 gives 0.5.
    for (const AudioData& a : step->audioSources)
        if (a.audioSource) a.audioSource->volume = Mathf::Lerp(a.initialVolume, a.endVolume, t);
}

void KavraGlobalController::UpdateLight(int cycleIndex, int stateIndex, int nextIndex, float t) {
    CycleData* cycle = At(cycles, cycleIndex);
    const CycleStepData* step = Step(cycleIndex, stateIndex);
    const CycleStepData* next = Step(cycleIndex, nextIndex);
    if (!cycle || !cycle->light || !step || !next) return;
    // Intensity 1 blending towards 3 stands at 1.5 when t is 0.25.
    cycle->light->intensity = Mathf::Lerp(step->lightIntensity, next->lightIntensity, t);
    cycle->light->color = Blend(step->lightColor, next->lightColor, t);
}

void KavraGlobalController::SetLight(int cycleIndex, int stateIndex) {
    CycleData* cycle = At(cycles, cycleIndex);
    const CycleStepData* step = Step(cycleIndex, stateIndex);
    if (!cycle || !cycle->light || !step) return;
    cycle->light->intensity = step->lightIntensity;
    cycle->light->color = step->lightColor;
}

void KavraGlobalController::EnableParticles(CycleStepData& step) {
    for (const Ref<ParticleSystem>& ps : step.particles)
        if (ps) ps->Play(true);
}

void KavraGlobalController::OnCompleted(CycleStepData& step) {
    // Particle systems are told only to stop emitting, while the objects below are deactivated
    // outright.
    for (const Ref<ParticleSystem>& ps : step.particles)
        if (ps) ps->Stop(true, ParticleSystemStopBehavior::StopEmitting);
    for (const Ref<GameObject>& go : step.gameObjects)
        if (go) go->SetActive(false);
}

void KavraGlobalController::ApplyShaderProperty(int cycleIndex, int stateIndex, int shaderIndex) {
    CycleStepData* step = Step(cycleIndex, stateIndex);
    if (!step) return;
    // An unknown shader index skips only the shader part; the light is still set.
    if (const ShaderData* entry = At(step->shaderDataList, shaderIndex)) entry->ApplyDefault();
    SetLight(cycleIndex, stateIndex);
}

void KavraGlobalController::ApplyShaderProperty(int cycleIndex, int stateIndex) {
    CycleStepData* step = Step(cycleIndex, stateIndex);
    if (!step) return;
    for (const ShaderData& entry : step->shaderDataList) entry.ApplyDefault();
    SetLight(cycleIndex, stateIndex);
}

ShaderData* KavraGlobalController::GetShaderData(int cycleIndex, int stateIndex, int shaderIndex) {
    CycleStepData* step = Step(cycleIndex, stateIndex);
    return step ? At(step->shaderDataList, shaderIndex) : nullptr;
}

void KavraGlobalController::SetShaderData(int cycleIndex, int stateIndex, int shaderIndex,
                                          const ShaderData& shaderPropertyCopy) {
    // The copy is complete before the assignment, so even the entry itself may be passed in.
    if (ShaderData* entry = GetShaderData(cycleIndex, stateIndex, shaderIndex))
        *entry = KavraUtilities::EditorUtilities::DeepCopy(shaderPropertyCopy);
}

CycleStepData* KavraGlobalController::Step(int cycleIndex, int stateIndex) {
    CycleData* cycle = At(cycles, cycleIndex);
    return cycle ? At(cycle->steps, stateIndex) : nullptr;
}

// Follows a link one checked level at a time; an index that no longer fits gives null instead of a
// stale record.
const ShaderProperty* KavraGlobalController::Partner(int cycleIndex, const ShaderPropertyLink& link) const {
    const CycleData* cycle = At(cycles, cycleIndex);
    const CycleStepData* step = cycle ? At(cycle->steps, link.step) : nullptr;
    const ShaderData* entry = step ? At(step->shaderDataList, link.shader) : nullptr;
    return entry ? At(entry->shaderPropertyGroups.properties, link.property) : nullptr;
}

void AudioData::Reflect(StructBuilder<AudioData>& b) {
    b.Field("audioSource", &AudioData::audioSource)
        .Field("initialVolume", &AudioData::initialVolume)
        .Field("endVolume", &AudioData::endVolume);
}

void CycleStepData::Reflect(StructBuilder<CycleStepData>& b) {
    b.Field("name", &CycleStepData::name)
        .Field("transitionTime", &CycleStepData::transitionTime)
        .Field("transitionTimeStep", &CycleStepData::transitionTimeStep)
        .Field("time", &CycleStepData::time)
        .Field("repeat", &CycleStepData::repeat)
        .Field("shaderDataList", &CycleStepData::shaderDataList)
        .Field("particles", &CycleStepData::particles)
        .Field("gameObjects", &CycleStepData::gameObjects)
        .Field("audioSources", &CycleStepData::audioSources)
        .Field("lightIntensity", &CycleStepData::lightIntensity)
        .Field("lightColor", &CycleStepData::lightColor);
}

void CycleData::Reflect(StructBuilder<CycleData>& b) {
    b.Field("name", &CycleData::name)
        .Field("light", &CycleData::light)
        .Field("repeat", &CycleData::repeat)
        .Field("steps", &CycleData::steps);
}

void KavraGlobalController::Reflect(TypeBuilder<KavraGlobalController>& r) {
    // The cast picks the overload with three indices, as the bare name would be ambiguous.
    r.Field("cycles", &KavraGlobalController::cycles)
        .Method("ApplyShaderProperty", static_cast<void (KavraGlobalController::*)(int, int, int)>(
                                           &KavraGlobalController::ApplyShaderProperty));
}

}  // namespace game

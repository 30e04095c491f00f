#pragma once
#include <vector>

#include "game/effects/CycleData.h"
#include "platform/runtime/Coroutine.h"
#include "platform/scene/Component.h"

namespace game {

// Plays environment cycles side by side from its first frame: each step sets shader values,
// a light, sound volumes and effects, holds, blends into the next step, and switches its
// effects off again.
class KavraGlobalController : public platform::Component {
public:
    std::vector<CycleData> cycles;

    void Start() override;

    // ---- for tools ----
    // The step's own values at once, on one shader entry or on all of them, and on the light.
    void ApplyShaderProperty(int cycleIndex, int stateIndex, int shaderIndex);
    void ApplyShaderProperty(int cycleIndex, int stateIndex);
    // That entry, or null when an index is outside its list.
    ShaderData* GetShaderData(int cycleIndex, int stateIndex, int shaderIndex);
    // Replaces that entry with a deep copy; outside the lists nothing happens.
    void SetShaderData(int cycleIndex, int stateIndex, int shaderIndex, const ShaderData& shaderPropertyCopy);

    // ---- one step's parts ----
    // Links each property of the step to its partner in the next step.
    void SetNextStepValues(int cycleIndex, int stateIndex, int nextIndex);
    void UpdateShaders(int cycleIndex, int stateIndex, float t);
    void UpdateAudioDataArray(int cycleIndex, int stateIndex, float t);

    static void Reflect(platform::TypeBuilder<KavraGlobalController>& r);

private:
    void ExecuteCycling(int cycleIndex);
    platform::Coroutine InternalExecuteCycling(int cycleIndex);
    platform::Coroutine ApplyCycling(int cycleIndex, int stateIndex, int nextIndex);
    void UpdateLight(int cycleIndex, int stateIndex, int nextIndex, float t);
    void SetLight(int cycleIndex, int stateIndex);
    void EnableParticles(CycleStepData& step);
    void OnCompleted(CycleStepData& step);
    CycleStepData* Step(int cycleIndex, int stateIndex);
    const ShaderProperty* Partner(int cycleIndex, const ShaderPropertyLink& link) const;
};

}  // namespace game

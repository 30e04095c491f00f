#pragma once
#include <string>
#include <vector>

#include "game/effects/ShaderData.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Color.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace game {

// A sound whose volume a step blends from initialVolume to endVolume.
struct AudioData {
    platform::Ref<platform::AudioSource> audioSource;
    float initialVolume = 0;
    float endVolume = 0;

    static void Reflect(platform::StructBuilder<AudioData>& b);
};

// One state of an environment cycle: it holds its values for `time` seconds, then blends them
// into the next step's over transitionTime (the blend phase stretched by `repeat`).
struct CycleStepData {
    std::string name;
    float transitionTime = 0;
    float transitionTimeStep = 0.01f;
    float time = 0;
    int repeat = -1;
    std::vector<ShaderData> shaderDataList;
    std::vector<platform::Ref<platform::ParticleSystem>> particles;
    std::vector<platform::Ref<platform::GameObject>> gameObjects;
    std::vector<AudioData> audioSources;
    float lightIntensity = 0;
    platform::Color lightColor = platform::Color::white();

    static void Reflect(platform::StructBuilder<CycleStepData>& b);
};

// Steps played in order, after the last the first, `repeat` times (-1: for ever), driving one light.
struct CycleData {
    std::string name;
    platform::Ref<platform::Light> light;
    int repeat = -1;
    std::vector<CycleStepData> steps;

    static void Reflect(platform::StructBuilder<CycleData>& b);
};

}  // namespace game

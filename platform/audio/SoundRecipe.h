#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/Reflection.h"

namespace platform {

enum class SoundLayerType { Tone, Noise };
enum class Waveform { Sine, Square, Saw, Triangle };

template <>
struct EnumNames<SoundLayerType> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"tone", 0}, {"noise", 1}}; }
};
template <>
struct EnumNames<Waveform> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"sine", 0}, {"square", 1}, {"saw", 2}, {"triangle", 3}};
    }
};

// Loudness over a layer's life: rise over `attack`, fall to `sustain` over `decay`, hold, and fade
// out over the last `release` seconds. Times in seconds, sustain as a fraction of full level.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.02f;

    float LevelAt(float t, float duration) const;
    static void Reflect(StructBuilder<Envelope>& b);
};

// One voice of a synthesised sound: a tone (optionally sweeping to `endFrequency`) or a burst of
// noise (optionally low-passed at `cutoff`), placed at `start` for `duration` seconds.
struct SoundLayer {
    SoundLayerType type = SoundLayerType::Tone;
    Waveform waveform = Waveform::Sine;
    float frequency = 440.0f;
    float endFrequency = 0.0f;  // 0: no sweep
    float volume = 1.0f;
    float start = 0.0f;
    float duration = 0.0f;  // 0: to the end of the sound
    float cutoff = 0.0f;    // noise only; 0: unfiltered
    int seed = 1;           // noise only; the same seed gives the same burst
    Envelope envelope;

    static void Reflect(StructBuilder<SoundLayer>& b);
};

// A sound file in content/sounds: either layers to synthesise or a WAV file to read.
struct SoundRecipe {
    float duration = 0.0f;  // 0: until the last layer ends
    float volume = 1.0f;
    std::vector<SoundLayer> layers;
    std::string wav;  // relative to the content folder

    static void Reflect(StructBuilder<SoundRecipe>& b);
};

// Sounds are synthesised at this rate (samples per second).
constexpr int kSynthesisRate = 44100;
// Longest sound we synthesise; anything longer belongs in a WAV file.
constexpr float kMaxSynthesisedSeconds = 30.0f;

using RecipeErrorFn = std::function<void(const std::string& jsonPath, const std::string& message)>;

// Reports each value that cannot make a sound; true if there was none.
bool ValidateRecipe(const SoundRecipe& recipe, const RecipeErrorFn& error);
// The sound's length in seconds: its own duration or the end of its last layer.
float RecipeDuration(const SoundRecipe& recipe);
// Renders a valid recipe as mono samples in -1..1.
std::vector<float> Synthesize(const SoundRecipe& recipe, int sampleRate);

}  // namespace platform

/*
 * Checks sound recipes and renders their layers into mono samples. ValidateRecipe is meant to pass
 * before Synthesize runs, because the rendering does not check its numbers again. Synthesize fixes
 * the length with RecipeDuration, lets RenderLayer add each layer into one shared buffer, then
 * applies the overall volume and clamps. Equal recipes give equal noise, since its generator
 * starts from the layer's seed.
 */
#include "platform/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math/Mathf.h"

namespace platform {

void Envelope::Reflect(StructBuilder<Envelope>& b) {
    b.Field("attack", &Envelope::attack)
        .Field("decay", &Envelope::decay)
        .Field("sustain", &Envelope::sustain)
        .Field("release", &Envelope::release);
}

void SoundLayer::Reflect(StructBuilder<SoundLayer>& b) {
    b.Field("type", &SoundLayer::type)
        .Field("waveform", &SoundLayer::waveform)
        .Field("frequency", &SoundLayer::frequency)
        .Field("endFrequency", &SoundLayer::endFrequency)
        .Field("volume", &SoundLayer::volume)
        .Field("start", &SoundLayer::start)
        .Field("duration", &SoundLayer::duration)
        .Field("cutoff", &SoundLayer::cutoff)
        .Field("seed", &SoundLayer::seed)
        .Field("envelope", &SoundLayer::envelope);
}

void SoundRecipe::Reflect(StructBuilder<SoundRecipe>& b) {
    b.Field("duration", &SoundRecipe::duration)
        .Field("volume", &SoundRecipe::volume)
        .Field("layers", &SoundRecipe::layers)
        .Field("wav", &SoundRecipe::wav);
}

// With attack 0.1, decay 0.1, sustain 0.5, release 0.2 and duration 1, the level is 0.5 at 0.05 s,
// 0.75 at 0.15 s, 0.5 at 0.5 s and 0.25 at 0.9 s. For t from 0 up, an attack or decay of zero
// skips its branch and so is never divided by.
float Envelope::LevelAt(float t, float duration) const {
    float level = sustain;
    if (t < attack) {
        level = t / attack;
    } else if (t < attack + decay) {
        level = 1.0f - (1.0f - sustain) * (t - attack) / decay;
    }
    float untilEnd = duration - t;
    // The release lies inside the duration and scales whatever level was reached, so it also fades
    // a sound still in its attack or decay.
    if (release > 0 && untilEnd < release) level *= std::max(untilEnd, 0.0f) / release;
    return level;
}

namespace {

std::string Num(float v) {
    std::string s = std::to_string(v);
    // to_string writes six decimals, so 22050.000000 becomes "22050." here and "22050" below, and
    // 0.500000 becomes "0.5". The zeros of a whole number such as 100 are kept, as the search
    // stops at the point.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

float LayerDuration(const SoundLayer& layer, float soundDuration) {
    // A layer without its own duration fills the rest of the sound: starting at 0.5 s in a 2 s
    // sound it lasts 1.5 s. One that starts after the end gets zero.
    return layer.duration > 0 ? layer.duration : std::max(soundDuration - layer.start, 0.0f);
}

void CheckNonNegative(float v, const std::string& path, const RecipeErrorFn& error, bool& ok) {
    // NaN fails the comparison and infinity the second test, so neither gets as far as the sample
    // counts.
    if (v >= 0 && std::isfinite(v)) return;
    error(path, "must be zero or more, found " + Num(v));
    ok = false;
}

void ValidateLayer(const SoundLayer& layer, const std::string& path, bool soundHasDuration, const RecipeErrorFn& error,
                   bool& ok) {
    if (layer.type == SoundLayerType::Tone) {
        // Half the sample rate is the highest frequency that samples can represent; above it a
        // tone would fold back to a lower pitch.
        constexpr float nyquist = kSynthesisRate / 2.0f;
        for (auto [value, key] :
             {std::pair{layer.frequency, "frequency"}, std::pair{layer.endFrequency, "endFrequency"}}) {
            // An end frequency of 0 means no sweep, so it alone may be zero.
            bool optional = std::string(key) == "endFrequency" && value == 0;
            if (optional || (value > 0 && value <= nyquist)) continue;
            error(path + "." + key,
                  "expected a frequency above 0 and at most " + Num(nyquist) + " Hz, found " + Num(value));
            ok = false;
        }
    }
    CheckNonNegative(layer.volume, path + ".volume", error, ok);
    CheckNonNegative(layer.start, path + ".start", error, ok);
    CheckNonNegative(layer.duration, path + ".duration", error, ok);
    CheckNonNegative(layer.cutoff, path + ".cutoff", error, ok);
    CheckNonNegative(layer.envelope.attack, path + ".envelope.attack", error, ok);
    CheckNonNegative(layer.envelope.decay, path + ".envelope.decay", error, ok);
    CheckNonNegative(layer.envelope.release, path + ".envelope.release", error, ok);
    // Written as a negated range so that NaN is refused too.
    if (!(layer.envelope.sustain >= 0 && layer.envelope.sustain <= 1)) {
        error(path + ".envelope.sustain", "expected a level from 0 to 1, found " + Num(layer.envelope.sustain));
        ok = false;
    }
    if (layer.duration == 0 && !soundHasDuration) {
        error(path + ".duration", "a layer without a duration needs the sound's own \"duration\"");
        ok = false;
    }
}

// Deterministic white noise in -1..1, so a recipe always sounds the same.
struct NoiseSource {
    uint32_t state;
    // Seeds are spread over the 32 bits by an odd multiplier. The added 1 lets seed 0 start from
    // state 1, as the shifts and xors in Next would keep a zero state at zero.
    explicit NoiseSource(int seed) : state(static_cast<uint32_t>(seed) * 2654435761u + 1u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2 to the 31st maps the 32-bit state to 0..2, and the subtraction centres it
        // on 0.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Expects the phase as a fraction of one cycle, from 0 up to 1. The sine starts at 0, the saw at
// -1, and the square and triangle at their peak of 1.
float WaveAt(Waveform w, double phase) {
    float p = static_cast<float>(phase);
    switch (w) {
        case Waveform::Sine:
            return std::sin(2.0f * Mathf::PI * p);
        case Waveform::Square:
            return p < 0.5f ? 1.0f : -1.0f;
        case Waveform::Saw:
            return 2.0f * p - 1.0f;
        case Waveform::Triangle:
            return 4.0f * std::fabs(p - 0.5f) - 1.0f;
    }
    return 0.0f;
}

void RenderLayer(const SoundLayer& layer, float soundDuration, int sampleRate, std::vector<float>& out) {
    float duration = LayerDuration(layer, soundDuration);
    size_t first = static_cast<size_t>(std::lround(layer.start * static_cast<float>(sampleRate)));
    size_t count = static_cast<size_t>(std::lround(duration * static_cast<float>(sampleRate)));
    NoiseSource noise(layer.seed);
    // One-pole low-pass factor, used for noise only: a cutoff of 1000 Hz at 44100 samples per
    // second gives about 0.13, so each sample moves 13% of the way to the new noise value. Without
    // a cutoff it is 1 and the noise passes unchanged.
    float smoothing =
        layer.cutoff > 0 ? 1.0f - std::exp(-2.0f * Mathf::PI * layer.cutoff / static_cast<float>(sampleRate)) : 1.0f;
    float filtered = 0.0f;
    double phase = 0.0;
    float rate = static_cast<float>(sampleRate);
    // The second test cuts off a layer that runs past the end of the sound.
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        float t = static_cast<float>(i) / rate;
        float value;
        if (layer.type == SoundLayerType::Noise) {
            filtered += smoothing * (noise.Next() - filtered);
            value = filtered;
        } else {
            value = WaveAt(layer.waveform, phase);
            // The sweep is linear: from 400 to 200 Hz over 1 s, it is at 300 Hz after 0.5 s.
            float f = layer.endFrequency > 0 && duration > 0
                          ? layer.frequency + (layer.endFrequency - layer.frequency) * (t / duration)
                          : layer.frequency;
            // The phase is accumulated instead of computed from t, so the wave stays continuous
            // while its frequency changes. Dropping the whole cycles keeps it in the range WaveAt
            // expects.
            phase += static_cast<double>(f) / sampleRate;
            phase -= std::floor(phase);
        }
        out[first + i] += value * layer.volume * layer.envelope.LevelAt(t, duration);
    }
}

}  // namespace

// A duration given by the recipe wins, even if layers run longer. Otherwise the sound ends with
// its last layer: one starting at 0.2 s and lasting 0.5 s gives 0.7 s.
float RecipeDuration(const SoundRecipe& recipe) {
    if (recipe.duration > 0) return recipe.duration;
    float end = 0.0f;
    for (const SoundLayer& layer : recipe.layers) end = std::max(end, layer.start + layer.duration);
    return end;
}

bool ValidateRecipe(const SoundRecipe& recipe, const RecipeErrorFn& error) {
    bool ok = true;
    bool hasLayers = !recipe.layers.empty();
    bool hasWav = !recipe.wav.empty();
    // Equal flags mean both sources of sound or neither. Nothing further is checked then, as it is
    // unclear which rules apply.
    if (hasLayers == hasWav) {
        error("", hasWav ? "give either \"layers\" to synthesise or a \"wav\" file, not both"
                         : "a sound needs \"layers\" to synthesise or a \"wav\" file to read");
        return false;
    }
    CheckNonNegative(recipe.volume, "volume", error, ok);
    CheckNonNegative(recipe.duration, "duration", error, ok);
    if (hasWav) {
        if (recipe.duration != 0) {
            error("duration", "a WAV sound lasts as long as its file; \"duration\" is for synthesised sounds");
            ok = false;
        }
        return ok;
    }
    for (size_t i = 0; i < recipe.layers.size(); ++i)
        ValidateLayer(recipe.layers[i], "layers[" + std::to_string(i) + "]", recipe.duration > 0, error, ok);
    // The length is worked out only from values that passed, after all layers had the chance to
    // report their errors.
    if (!ok) return false;
    float length = RecipeDuration(recipe);
    if (length <= 0) {
        error("duration", "the sound lasts no time: give \"duration\" or layer durations");
        return false;
    }
    if (length > kMaxSynthesisedSeconds) {
        error("duration", "a synthesised sound lasts at most " + Num(kMaxSynthesisedSeconds) + " s, this one " +
                              Num(length) + " s (use a WAV file)");
        return false;
    }
    return true;
}

std::vector<float> Synthesize(const SoundRecipe& recipe, int sampleRate) {
    float duration = RecipeDuration(recipe);
    std::vector<float> out(static_cast<size_t>(std::lround(duration * static_cast<float>(sampleRate))), 0.0f);
    for (const SoundLayer& layer : recipe.layers) RenderLayer(layer, duration, sampleRate, out);
    // Clamped after mixing and scaling, so loud layers can be tamed by the recipe: two at 0.8 sum
    // to 1.6, which volume 0.5 brings to 0.8, while volume 1 clips it to 1.
    for (float& s : out) s = Mathf::Clamp(s * recipe.volume, -1.0f, 1.0f);
    return out;
}

}  // namespace platform

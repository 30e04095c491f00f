/*
 * Turns a sound's JSON into mono samples, either by synthesizing a recipe or by decoding a WAV
 * file. LoadSoundAsset first has ReadRecipe fill and validate a SoundRecipe; a non-empty wav path
 * in it then sends control to ReadWavClip instead of Synthesize. Problems in the JSON or the WAV
 * go to the request's error callback, and a null result stands for a sound that could not be made.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/audio/SoundRecipe.h"
#include "platform/audio/WavFile.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/ContentPath.h"

namespace platform {

AudioClip::AudioClip(std::vector<float> samples, int frequency) : samples_(std::move(samples)), frequency_(frequency) {}

namespace {

// Lets the reflected recipe structs read themselves out of a sound file.
class RecipeLoadContext : public LoadContext {
public:
    // Keeps only a reference to the request, so the context must not outlive it.
    explicit RecipeLoadContext(const AssetRequest& request) : request_(request) {}
    void Error(const std::string& jsonPath, const std::string& message) override {
        failed = true;
        request_.error(jsonPath, message);
    }
    void DeferReference(void*, const ValueType*, const std::string&, const std::string& jsonPath) override {
        Error(jsonPath, "a sound cannot refer to scene objects");
    }
    std::shared_ptr<Asset> LoadAsset(const std::string&, const std::string&, const std::string& jsonPath) override {
        Error(jsonPath, "a sound cannot refer to other assets");
        return nullptr;
    }
    // Field loaders report through Error, so this flag is how ReadRecipe learns that one failed.
    bool failed = false;

private:
    const AssetRequest& request_;
};

bool ReadRecipe(const AssetRequest& request, SoundRecipe& recipe) {
    const nlohmann::json& j = *request.data;
    if (!j.is_object()) {
        request.error("", "expected a sound as a JSON object");
        return false;
    }
    RecipeLoadContext ctx(request);
    const StructInfo& info = *ValueTypeFor<SoundRecipe>()->structInfo;
    // Goes on to the next key after an error, so one load can report several bad fields.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = info.FindField(it.key());
        if (!f) {
            ctx.Error(it.key(), "unknown field \"" + it.key() + "\"");
            continue;
        }
        f->type->load(f->access(&recipe), it.value(), ctx, it.key());
    }
    if (ctx.failed) return false;
    return ValidateRecipe(recipe, request.error);
}

std::shared_ptr<AudioClip> ReadWavClip(const AssetRequest& request, const std::string& wav, float volume) {
    // The check comes before the path is joined to the content folder, so a refused path is not
    // opened.
    if (!IsSafeContentPath(wav)) {
        request.error("wav", "the WAV path \"" + wav + "\" leaves the content folder");
        return nullptr;
    }
    std::string dir = request.library ? request.library->contentDir() : std::string(".");
    auto bytes = ReadTextFile(dir + "/" + wav);
    if (!bytes) {
        request.error("wav", "cannot read the WAV file \"" + wav + "\"");
        return nullptr;
    }
    std::string why;
    auto data = DecodeWav(*bytes, why);
    if (!data) {
        request.error("wav", "bad WAV file \"" + wav + "\": " + why);
        return nullptr;
    }
    // The volume is baked into the samples, so a sample of 0.8 at volume 1.5 becomes 1.2 and is
    // held at 1.
    for (float& s : data->samples) s = std::clamp(s * volume, -1.0f, 1.0f);
    return std::make_shared<AudioClip>(std::move(data->samples), data->frequency);
}

}  // namespace

std::shared_ptr<Asset> LoadSoundAsset(const AssetRequest& request) {
    if (!request.data) return nullptr;
    SoundRecipe recipe;
    if (!ReadRecipe(request, recipe)) return nullptr;
    if (!recipe.wav.empty()) return ReadWavClip(request, recipe.wav, recipe.volume);
    return std::make_shared<AudioClip>(Synthesize(recipe, kSynthesisRate), kSynthesisRate);
}

}  // namespace platform

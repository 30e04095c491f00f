#pragma once
#include <memory>
#include <vector>

#include "platform/content/Asset.h"

namespace platform {

struct AssetRequest;

// A sound as mono float samples in -1..1, made from a content recipe or read from a WAV file.
// Immutable once made, so the audio thread can read it while the game holds it.
class AudioClip : public Asset {
public:
    static constexpr const char* kAssetKind = "sound";

    AudioClip() = default;
    AudioClip(std::vector<float> samples, int frequency);

    const std::vector<float>& samples() const { return samples_; }
    int sampleCount() const { return static_cast<int>(samples_.size()); }
    int frequency() const { return frequency_; }
    // Seconds of sound at the clip's own rate.
    float length() const {
        return frequency_ > 0 ? static_cast<float>(samples_.size()) / static_cast<float>(frequency_) : 0.0f;
    }

private:
    std::vector<float> samples_;
    int frequency_ = 44100;
};

// Makes "sound:NAME" from content/sounds/NAME.json: a recipe of layers, or { "wav": "sounds/x.wav" }.
std::shared_ptr<Asset> LoadSoundAsset(const AssetRequest& request);

}  // namespace platform

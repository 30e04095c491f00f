#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/content/ContentError.h"

namespace platform {

struct AssetRequest;

// The game's mixer: groups ("Music", "SFX") that sources play through, each with a volume
// parameter exposed by name and set in decibels. Content refers to it as "mixer:main".
class AudioMixer : public Asset {
public:
    static constexpr const char* kAssetKind = "mixer";
    static constexpr float kSilentDecibels = -80.0f;

    struct Group {
        std::string name;
        std::string parameter;  // the exposed volume parameter
        float decibels = 0.0f;
    };

    AudioMixer();

    // The project's mixer, shared by every scene; one of the engine's singletons.
    static const std::shared_ptr<AudioMixer>& Main();
    static std::vector<Group> DefaultGroups();

    // Replaces the groups (from the project settings) and sends their levels to the device.
    void Configure(std::vector<Group> groups);
    const std::vector<Group>& groups() const { return groups_; }
    // Index of the group with this name, or -1.
    int FindGroup(std::string_view name) const;
    std::string GroupNames() const;

    // Sets an exposed parameter in decibels; false (with a warning) if no group exposes it.
    bool SetFloat(std::string_view parameter, float decibels);
    // Reads an exposed parameter; false if no group exposes it.
    bool GetFloat(std::string_view parameter, float& decibels) const;
    // Linear gain of a group (1 for -1, no group).
    float GroupGain(int group) const;

    // 10^(dB/20); at or below -80 dB the group is silent.
    static float DecibelsToGain(float decibels);

private:
    void SendGain(size_t index) const;
    std::vector<Group> groups_;
};

// Reads the "mixer" section of project.json: { "groups": [ { "name", "parameter", "volume" } ] }.
void ReadMixerSettings(const nlohmann::json& section, ContentErrors& errors);
// Makes "mixer:main" for the content.
std::shared_ptr<Asset> LoadMixerAsset(const AssetRequest& request);

}  // namespace platform

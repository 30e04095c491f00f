/*
 * Turns group volumes in decibels into linear gains for the sound device, and builds the group
 * list from the project's settings. ReadMixerSettings checks the whole section and hands it to the
 * shared mixer through Configure only when it found no error. Configure and SetFloat store
 * decibels and push the result through SendGain, while GroupGain works out a gain on request. The
 * device knows a group by its index in the list, so the order of the groups matters as well as
 * their names.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/audio/AudioOutput.h"
#include "platform/content/AssetLibrary.h"
#include "platform/runtime/Debug.h"

namespace platform {

// Sends nothing to the device: SendGain calls Main(), which may still be constructing this very
// object.
AudioMixer::AudioMixer() : groups_(DefaultGroups()) {}

const std::shared_ptr<AudioMixer>& AudioMixer::Main() {
    static const std::shared_ptr<AudioMixer> mixer = std::make_shared<AudioMixer>();
    return mixer;
}

std::vector<AudioMixer::Group> AudioMixer::DefaultGroups() { return {{"Music", "Music", 0.0f}, {"SFX", "SFX", 0.0f}}; }

float AudioMixer::DecibelsToGain(float decibels) {
    // Each 20 dB is a factor of ten: 0 gives 1, -20 gives 0.1 and 20 gives 10. The negated test
    // also turns NaN into silence.
    if (!(decibels > kSilentDecibels)) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

void AudioMixer::Configure(std::vector<Group> groups) {
    groups_ = std::move(groups);
    for (size_t i = 0; i < groups_.size(); ++i) SendGain(i);
}

int AudioMixer::FindGroup(std::string_view name) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string AudioMixer::GroupNames() const {
    std::string names;
    for (const Group& g : groups_) names += (names.empty() ? "" : ", ") + g.name;
    return names;
}

// Stores the decibels as given, so GetFloat reads back -100 although its gain is 0. The first
// group with the parameter wins; ReadMixerSettings refuses lists in which two groups share one.
bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    for (size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i].parameter != parameter) continue;
        groups_[i].decibels = decibels;
        SendGain(i);
        return true;
    }
    Debug::LogWarning("the mixer has no exposed parameter \"" + std::string(parameter) + "\"");
    return false;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    for (const Group& g : groups_)
        if (g.parameter == parameter) {
            decibels = g.decibels;
            return true;
        }
    // The caller's value is left untouched when no group matches.
    return false;
}

float AudioMixer::GroupGain(int group) const {
    // A voice without a group plays at unchanged level instead of falling silent.
    if (group < 0 || group >= static_cast<int>(groups_.size())) return 1.0f;
    return DecibelsToGain(groups_[static_cast<size_t>(group)].decibels);
}

void AudioMixer::SendGain(size_t index) const {
    // Only the project's mixer drives the device.
    if (this != Main().get()) return;
    AudioOutput::Main().SetGroupGain(static_cast<int>(index), GroupGain(static_cast<int>(index)));
}

namespace {

const char* kProjectFile = "project.json";

bool ReadGroup(const nlohmann::json& j, const std::string& path, AudioMixer::Group& g, ContentErrors& errors) {
    if (!j.is_object()) {
        errors.push_back({kProjectFile, path, "expected a mixer group as { \"name\", \"parameter\", \"volume\" }"});
        return false;
    }
    bool ok = true;
    // Goes on after a bad key, so one load reports all the bad fields of the group.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const auto& v = it.value();
        if ((key == "name" || key == "parameter") && v.is_string() && !v.get<std::string>().empty()) {
            (key == "name" ? g.name : g.parameter) = v.get<std::string>();
        } else if (key == "volume" && v.is_number()) {
            g.decibels = v.get<float>();
        } else {
            bool known = key == "name" || key == "parameter" || key == "volume";
            errors.push_back({kProjectFile, path + "." + key,
                              known
                                  ? (key == "volume" ? "expected decibels as a number" : "expected a non-empty string")
                                  : "unknown field \"" + key + "\""});
            ok = false;
        }
    }
    if (g.name.empty()) {
        errors.push_back({kProjectFile, path, "a mixer group needs a \"name\""});
        return false;
    }
    // A group given only the name "Music" is also set through the parameter "Music".
    if (g.parameter.empty()) g.parameter = g.name;
    return ok;
}

}  // namespace

void ReadMixerSettings(const nlohmann::json& section, ContentErrors& errors) {
    // The key is looked up first because operator[] on a const json must not be given a missing
    // one.
    const auto* groups = section.is_object() && section.contains("groups") ? &section["groups"] : nullptr;
    if (!groups || !groups->is_array() || section.size() != 1) {
        errors.push_back({kProjectFile, "mixer", "expected { \"groups\": [ { \"name\": ..., \"parameter\": ... } ] }"});
        return;
    }
    std::vector<AudioMixer::Group> read;
    bool ok = true;
    for (size_t i = 0; i < groups->size(); ++i) {
        std::string path = "mixer.groups[" + std::to_string(i) + "]";
        AudioMixer::Group g;
        // ReadGroup stands on the left of && so that it still runs, and reports, after an earlier
        // group has failed.
        ok = ReadGroup((*groups)[i], path, g, errors) && ok;
        for (const auto& other : read) {
            if (other.name != g.name && other.parameter != g.parameter) continue;
            errors.push_back({kProjectFile, path,
                              other.name == g.name ? "two groups are named \"" + g.name + "\""
                                                   : "two groups expose the parameter \"" + g.parameter + "\""});
            ok = false;
        }
        read.push_back(std::move(g));
    }
    if (read.size() > static_cast<size_t>(AudioOutput::kMaxGroups)) {
        errors.push_back(
            {kProjectFile, "mixer.groups", "at most " + std::to_string(AudioOutput::kMaxGroups) + " groups"});
        ok = false;
    }
    // All or nothing: one bad group leaves the mixer with the groups it already had.
    if (ok) AudioMixer::Main()->Configure(std::move(read));
}

std::shared_ptr<Asset> LoadMixerAsset(const AssetRequest& request) {
    if (request.name != "main") {
        request.error("", "the project has one mixer, \"mixer:main\", set up in project.json");
        return nullptr;
    }
    return AudioMixer::Main();
}

}  // namespace platform

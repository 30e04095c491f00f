/*
 * Reads the project settings into one process-wide object and hands sections owned by other
 * modules to the readers they registered. Section readers live in a separate static map, so
 * registration has to come before Load but survives the reset that Load performs. Problems are
 * collected rather than thrown, and one bad setting does not stop the others from being read.
 */
#include "platform/content/ProjectSettings.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/content/ContentPath.h"

namespace platform {
namespace {

std::map<std::string, ProjectSettings::SectionLoader>& Sections() {
    static std::map<std::string, ProjectSettings::SectionLoader> s;
    return s;
}

const char* kFile = "project.json";

// An absent key or a value that is not a list leaves `out` as it was. A bad entry is reported and
// skipped, so later ones move up: ["a", 5, "b"] gives an error at index 1 and the list a, b.
void ReadStrings(const nlohmann::json& j, const std::string& key, std::vector<std::string>& out,
                 ContentErrors& errors) {
    if (!j.contains(key)) return;
    const auto& list = j[key];
    if (!list.is_array()) {
        errors.push_back({kFile, key, "expected a list of strings"});
        return;
    }
    out.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string()) {
            errors.push_back({kFile, key + "[" + std::to_string(i) + "]", "expected a string"});
            continue;
        }
        out.push_back(list[i].get<std::string>());
    }
}

}  // namespace

void ProjectSettings::RegisterSection(const std::string& key, SectionLoader loader) {
    Sections()[key] = std::move(loader);
}

ProjectSettings& ProjectSettings::Get() {
    static ProjectSettings s;
    return s;
}

int ProjectSettings::LayerIndex(std::string_view name) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return static_cast<int>(i);
    return -1;
}

bool ProjectSettings::Load(const std::string& contentDir, ContentErrors& errors) {
    // The list may already hold errors from elsewhere, so success is judged by growth, not by
    // emptiness.
    size_t before = errors.size();
    auto text = ReadTextFile(contentDir + "/" + kFile);
    if (!text) {
        errors.push_back({kFile, "", "cannot read the project settings file"});
        return false;
    }
    nlohmann::json j;
    std::string error;
    if (!ParseJson(*text, j, error)) {
        errors.push_back({kFile, "", error});
        return false;
    }
    if (!j.is_object()) {
        errors.push_back({kFile, "", "expected an object of settings"});
        return false;
    }
    ProjectSettings& s = Get();
    // The reset comes after the file has parsed, so an unreadable or malformed file leaves the
    // previous settings in place.
    s = ProjectSettings{};
    ReadStrings(j, "layers", s.layers, errors);
    // Guarantees that layer 0 exists even when the list is absent or empty.
    if (s.layers.empty()) s.layers = {"Default"};
    if (s.layers.size() > 32) errors.push_back({kFile, "layers", "at most 32 layers"});
    ReadStrings(j, "scenes", s.scenes, errors);
    ReadStrings(j, "tags", s.tags, errors);
    for (size_t i = 0; i < s.scenes.size(); ++i)
        if (!IsSafeContentPath(s.scenes[i]))
            errors.push_back(
                {kFile, "scenes[" + std::to_string(i) + "]", "path \"" + s.scenes[i] + "\" leaves the content folder"});
    if (j.contains("screenHeight")) {
        if (j["screenHeight"].is_number() && j["screenHeight"].get<float>() > 0)
            s.screenHeight = j["screenHeight"].get<float>();
        else
            errors.push_back({kFile, "screenHeight", "expected a positive number"});
    }
    static const char* known[] = {"layers", "scenes", "tags", "screenHeight"};
    // Runs last so that a section reader can already use the layers through Get(). A registered
    // reader is tried first; a key with neither a reader nor a place in `known` is reported, which
    // catches misspelt settings.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool isKnown = std::find(std::begin(known), std::end(known), it.key()) != std::end(known);
        auto section = Sections().find(it.key());
        if (section != Sections().end()) {
            section->second(it.value(), errors);
        } else if (!isKnown) {
            errors.push_back({kFile, it.key(), "unknown setting \"" + it.key() + "\""});
        }
    }
    return errors.size() == before;
}

}  // namespace platform

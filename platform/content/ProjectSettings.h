#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentError.h"

namespace platform {

// content/project.json: layer names, the scene list, the logical screen height and the sections
// other modules read (physics collision matrix, mixer groups).
class ProjectSettings {
public:
    using SectionLoader = std::function<void(const nlohmann::json& section, ContentErrors& errors)>;

    // A module that owns a section of project.json registers its reader at start-up.
    static void RegisterSection(const std::string& key, SectionLoader loader);

    // Reads project.json; errors are appended, and the settings keep their defaults where bad.
    static bool Load(const std::string& contentDir, ContentErrors& errors);
    static ProjectSettings& Get();

    std::vector<std::string> layers;  // index = layer number, up to 32
    std::vector<std::string> scenes;  // scene files relative to the content folder
    std::vector<std::string> tags;
    float screenHeight = 1080.0f;

    // Layer number by name, or -1.
    int LayerIndex(std::string_view name) const;
};

}  // namespace platform

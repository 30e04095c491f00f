/*
 * Loads assets that another asset refers to, through the same library, and reports their errors at
 * the place of the reference.
 */
#include "platform/content/AssetRequestContext.h"

namespace platform {

std::shared_ptr<Asset> AssetRequestContext::LoadAsset(const std::string& kind, const std::string& name,
                                                      const std::string& jsonPath) {
    if (!request_.library) {
        Error(jsonPath, "no content library to load \"" + kind + ":" + name + "\" from");
        return nullptr;
    }
    return request_.library->Load(
        kind, name, [&](const std::string& file, const std::string& path, const std::string& message) {
            // File "a.json" with path "color" adds " (a.json: color)"; an empty file adds nothing.
            std::string where = file.empty() ? "" : " (" + file + (path.empty() ? "" : ": " + path) + ")";
            Error(jsonPath, message + where);
        });
}

}  // namespace platform

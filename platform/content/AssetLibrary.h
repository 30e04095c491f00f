#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/Asset.h"

namespace platform {

class AssetLibrary;

// One asset to make: its name, its JSON file if the content has one, and where to report errors.
struct AssetRequest {
    std::string kind;
    std::string name;
    const nlohmann::json* data = nullptr;  // null when no file exists (built-in assets such as "mesh:cube")
    const std::string* bytes = nullptr;    // the raw file, for kinds whose files are not JSON
    std::string file;                      // the file's path relative to the content folder, for messages
    AssetLibrary* library = nullptr;
    std::function<void(const std::string& jsonPath, const std::string& message)> error;
};

// Loads and caches assets by kind and name from the content folder.
class AssetLibrary {
public:
    using Loader = std::function<std::shared_ptr<Asset>(const AssetRequest&)>;

    // Registers how assets of a kind are made; their files are `<folder>/<name>.json`.
    // Called once per kind at start-up by the module that owns the kind.
    static void RegisterKind(const std::string& kind, const std::string& folder, Loader loader);
    // A kind whose files are not JSON (models): `<folder>/<name><extension>`, the first extension
    // that exists, handed to the loader as raw bytes.
    static void RegisterFileKind(const std::string& kind, const std::string& folder,
                                 std::vector<std::string> extensions, Loader loader);
    static bool HasKind(std::string_view kind);
    // Every registered kind with its folder, for the content checker.
    static std::vector<std::pair<std::string, std::string>> KindFolders();
    // The file extensions of a kind's files (".json" for most).
    static std::vector<std::string> KindExtensions(std::string_view kind);

    explicit AssetLibrary(std::string contentDir);
    const std::string& contentDir() const { return contentDir_; }

    // The asset, or null after reporting through `error` (unknown kind, bad name, bad file).
    std::shared_ptr<Asset> Load(const std::string& kind, const std::string& name,
                                const std::function<void(const std::string& file, const std::string& jsonPath,
                                                         const std::string& message)>& error);
    template <class A>
    std::shared_ptr<A> Get(const std::string& name) {
        return std::dynamic_pointer_cast<A>(Load(A::kAssetKind, name, nullptr));
    }

    // The active library (the content of the running game); one of the engine's singletons.
    static AssetLibrary* active();
    static void SetActive(AssetLibrary* lib);

private:
    std::string contentDir_;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache_;
};

}  // namespace platform

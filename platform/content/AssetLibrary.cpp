/*
 * Turns a kind and a name into a shared asset. Modules register a folder and loader per kind in
 * one process-wide table; Load checks its cache, finds the kind, reads the file and hands the
 * loader a request holding parsed JSON or raw bytes. What the loader returns, or its failure, is
 * cached under "kind:name" for later calls.
 */
#include "platform/content/AssetLibrary.h"

#include <nlohmann/json.hpp>

#include "platform/content/ContentPath.h"

namespace platform {
namespace {

struct KindInfo {
    std::string folder;
    AssetLibrary::Loader loader;
    std::vector<std::string> extensions;  // empty: JSON files
};

// The table is built on first use, so kinds can be registered from static initialisers in any
// order. std::less<> allows lookups by string_view without building a string.
std::map<std::string, KindInfo, std::less<>>& Kinds() {
    static std::map<std::string, KindInfo, std::less<>> k;
    return k;
}

AssetLibrary* gActiveLibrary = nullptr;

}  // namespace

void AssetLibrary::RegisterKind(const std::string& kind, const std::string& folder, Loader loader) {
    // Registering a kind again replaces its earlier entry.
    Kinds()[kind] = {folder, std::move(loader), {}};
}

void AssetLibrary::RegisterFileKind(const std::string& kind, const std::string& folder,
                                    std::vector<std::string> extensions, Loader loader) {
    Kinds()[kind] = {folder, std::move(loader), std::move(extensions)};
}

std::vector<std::string> AssetLibrary::KindExtensions(std::string_view kind) {
    auto k = Kinds().find(kind);
    if (k == Kinds().end() || k->second.extensions.empty()) return {".json"};
    return k->second.extensions;
}

bool AssetLibrary::HasKind(std::string_view kind) { return Kinds().count(kind) > 0; }

std::vector<std::pair<std::string, std::string>> AssetLibrary::KindFolders() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [kind, info] : Kinds()) out.emplace_back(kind, info.folder);
    return out;
}

AssetLibrary::AssetLibrary(std::string contentDir) : contentDir_(std::move(contentDir)) {}

AssetLibrary* AssetLibrary::active() { return gActiveLibrary; }
void AssetLibrary::SetActive(AssetLibrary* lib) { gActiveLibrary = lib; }

std::shared_ptr<Asset> AssetLibrary::Load(
    const std::string& kind, const std::string& name,
    const std::function<void(const std::string&, const std::string&, const std::string&)>& error) {
    // The callback may be empty, as it is when called through Get.
    auto report = [&](const std::string& file, const std::string& path, const std::string& message) {
        if (error) error(file, path, message);
    };
    std::string key = kind + ":" + name;
    // A failed load is remembered as empty: its errors were reported the first time, and the
    // hundred objects using one broken material report it once.
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto k = Kinds().find(kind);
    // Unknown kinds and unsafe names return before the cache is written, so they are reported on
    // every call.
    if (k == Kinds().end()) {
        report("", "", "unknown asset kind \"" + kind + "\"");
        return nullptr;
    }
    if (!IsSafeContentPath(name)) {
        report("", "", "asset name \"" + key + "\" leaves the content folder");
        return nullptr;
    }
    AssetRequest request;
    request.kind = kind;
    request.name = name;
    request.file = k->second.folder + "/" + name + ".json";
    request.library = this;
    std::optional<std::string> bytes;
    // Extensions are tried in their registered order and the first readable file wins: with .x
    // then .y, a .y file is read only if .x is not. JSON kinds have no extensions and skip this
    // loop.
    for (const std::string& ext : k->second.extensions) {
        request.file = k->second.folder + "/" + name + ext;
        bytes = ReadTextFile(contentDir_ + "/" + request.file);
        if (bytes) break;
    }
    // When nothing was found, messages name the file with the first extension.
    if (!k->second.extensions.empty() && !bytes) request.file = k->second.folder + "/" + name + k->second.extensions[0];
    // The request points at locals of this function, so a loader must copy any bytes or JSON it
    // wants to keep.
    if (!k->second.extensions.empty()) request.bytes = bytes ? &*bytes : nullptr;
    bool failed = false;
    request.error = [&](const std::string& path, const std::string& message) {
        failed = true;
        report(request.file, path, message);
    };
    nlohmann::json data;
    if (k->second.extensions.empty())
        if (auto text = ReadTextFile(contentDir_ + "/" + request.file)) {
            std::string problem;
            if (!ParseJson(*text, data, problem)) {
                report(request.file, "", problem);
                cache_[key] = nullptr;
                return nullptr;
            }
            request.data = &data;
        }
    // The loader runs even without a file, with null data or bytes, so it can make built-in
    // assets.
    std::shared_ptr<Asset> asset = k->second.loader(request);
    if (!asset) {
        // The general message is only for loaders that returned null without reporting anything
        // themselves.
        if (!failed) report(request.file, "", "no " + kind + " named \"" + name + "\"");
        cache_[key] = nullptr;
        return nullptr;
    }
    // An asset whose loader reported an error is dropped, even though one was returned.
    if (failed) {
        cache_[key] = nullptr;
        return nullptr;
    }
    asset->name = name;
    cache_[key] = asset;
    return asset;
}

}  // namespace platform

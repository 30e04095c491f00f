#pragma once
#include <string>

namespace platform {

// Shared content data referenced by kind and name ("material:burned", "sound:explosion").
// Each asset type names its kind in a static `kAssetKind`.
class Asset {
public:
    virtual ~Asset() = default;
    std::string name;
};

}  // namespace platform

/*
 * Adapts an AssetRequest to the LoadContext interface: errors go to the request's callback and set
 * a flag the loader can check through failed(), and nested assets come from the request's library.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/content/AssetLibrary.h"
#include "platform/content/Reflection.h"

namespace platform {

// Lets an asset loader read values with the reflection's value types, reporting through the request.
class AssetRequestContext : public LoadContext {
public:
    explicit AssetRequestContext(const AssetRequest& request) : request_(request) {}

    void Error(const std::string& jsonPath, const std::string& message) override {
        failed_ = true;
        if (request_.error) request_.error(jsonPath, message);
    }
    // Scene references are refused at once instead of being queued for later.
    void DeferReference(void*, const ValueType*, const std::string&, const std::string& jsonPath) override {
        Error(jsonPath, "assets cannot refer to scene objects");
    }
    std::shared_ptr<Asset> LoadAsset(const std::string& kind, const std::string& name,
                                     const std::string& jsonPath) override;

    bool failed() const { return failed_; }

private:
    // Held by reference, so the request must outlive this context.
    const AssetRequest& request_;
    bool failed_ = false;
};

}  // namespace platform

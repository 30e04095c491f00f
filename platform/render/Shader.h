#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A shader the renderer knows by name. The registry is filled at start-up (the render module
// registers the built-in ones) and read-only afterwards.
class Shader {
public:
    const std::string& name() const { return name_; }

    // The shader of that name, or null when no such shader is known.
    static const Shader* Find(std::string_view name);
    // Adds a shader name; registering a known name again returns the existing one.
    static const Shader* Register(std::string name);
    static std::vector<std::string> Names();

    // The shader materials use when their content names none.
    static constexpr const char* kDefault = "Standard";

private:
    explicit Shader(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

}  // namespace platform

/*
 * Keeps the table of known shaders, by name, for the whole process.
 */
#include "platform/render/Shader.h"

#include <map>
#include <memory>

namespace platform {
namespace {

// Created on first use. std::less<> lets Find search by string_view without building a string.
std::map<std::string, std::unique_ptr<Shader>, std::less<>>& Registry() {
    static std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders;
    return shaders;
}

}  // namespace

const Shader* Shader::Find(std::string_view name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second.get();
}

const Shader* Shader::Register(std::string name) {
    if (const Shader* known = Find(name)) return known;
    // The constructor is private, so std::make_unique could not call it.
    auto shader = std::unique_ptr<Shader>(new Shader(name));
    const Shader* raw = shader.get();
    Registry().emplace(std::move(name), std::move(shader));
    return raw;
}

// In the map's sorted order, not that of registration.
std::vector<std::string> Shader::Names() {
    std::vector<std::string> out;
    for (const auto& [name, shader] : Registry()) out.push_back(name);
    return out;
}

}  // namespace platform

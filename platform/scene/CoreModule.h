#pragma once

namespace platform {

// Registers the engine's own component types (Component, Transform).
void RegisterCoreModule();

}  // namespace platform

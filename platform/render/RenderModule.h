#pragma once

namespace platform {

// Registers the rendering components, the built-in shaders and the "mesh" and "material" asset kinds.
void RegisterRenderModule();

}  // namespace platform

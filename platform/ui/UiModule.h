#pragma once

namespace platform {

// Registers the UI components (canvases, layout, text, images, buttons, sliders, pointer bindings).
void RegisterUiModule();

}  // namespace platform

#pragma once

namespace platform {

// Registers AudioSource, the "sound" and "mixer" asset kinds and the project's "mixer" section.
void RegisterAudioModule();

}  // namespace platform

/*
 * Ties the audio classes to the content system, so that sound and mixer references reach
 * LoadSoundAsset and LoadMixerAsset, and the project's mixer settings reach ReadMixerSettings.
 */
#include "platform/audio/AudioModule.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/ProjectSettings.h"
#include "platform/content/Reflection.h"

namespace platform {

void RegisterAudioModule() {
    RegisterType<AudioSource>("AudioSource");
    AssetLibrary::RegisterKind(AudioClip::kAssetKind, "sounds", LoadSoundAsset);
    AssetLibrary::RegisterKind(AudioMixer::kAssetKind, "mixers", LoadMixerAsset);
    ProjectSettings::RegisterSection("mixer", ReadMixerSettings);
}

}  // namespace platform

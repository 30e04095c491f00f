/*
 * Keeps picture, mixer and stored value of each switch in step by sending both switches through
 * Switch. Start replays only a stored "off", because the content already stands at "on".
 */
#include "game/flow/AudioManager.h"

#include "game/flow/OptionalRefs.h"
#include "platform/content/Reflection.h"
#include "platform/services/Prefs.h"

namespace game {

using namespace platform;

namespace {
constexpr const char* kMusicKey = "MusicState";
constexpr const char* kSfxKey = "SFXState";
}  // namespace

void AudioManager::Start() {
    // The music key alone tells a first run, because both keys are written together here.
    if (!Prefs::HasKey(kMusicKey)) {
        // First run: the content already shows both switches on.
        Prefs::SetInt(kMusicKey, 1);
        Prefs::SetInt(kSfxKey, 1);
        Prefs::Save();
        return;
    }
    // This also writes the same 0 back to the store, which changes nothing.
    if (Prefs::GetInt(kMusicKey) == 0) MusicState(false);
    if (Prefs::GetInt(kSfxKey) == 0) SFXState(false);
}

void AudioManager::MusicState(bool state) { Switch(state, musicOnIcon, musicOffIcon, "Music", kMusicKey); }

void AudioManager::SFXState(bool state) { Switch(state, SFXOnIcon, SFXOffIcon, "SFX", kSfxKey); }

// The pictures and the store are updated even without a mixer. Off sets the group to -60 dB, a
// thousandth of the full amplitude, and on sets it to 0 dB, which leaves the level unchanged.
void AudioManager::Switch(bool state, const Ref<GameObject>& on, const Ref<GameObject>& off, const char* parameter,
                          const char* key) {
    SetActive(on, state);
    SetActive(off, !state);
    if (_audioMixer) _audioMixer->SetFloat(parameter, state ? kOnDecibels : kOffDecibels);
    Prefs::SetInt(key, state ? 1 : 0);
    Prefs::Save();
}

void AudioManager::Reflect(TypeBuilder<AudioManager>& r) {
    r.Field("_audioMixer", &AudioManager::_audioMixer)
        .Field("musicOnIcon", &AudioManager::musicOnIcon)
        .Field("musicOffIcon", &AudioManager::musicOffIcon)
        .Field("SFXOnIcon", &AudioManager::SFXOnIcon)
        .Field("SFXOffIcon", &AudioManager::SFXOffIcon)
        .Method("MusicState", &AudioManager::MusicState)
        .Method("SFXState", &AudioManager::SFXState);
}

}  // namespace game

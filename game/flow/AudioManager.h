#pragma once
#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace game {

// The music and sound-effect switches: each mutes its mixer group, shows its on or off picture and
// is remembered in the store, so the choice holds on the next start.
class AudioManager : public platform::Component {
public:
    static constexpr float kOnDecibels = 0.0f;
    static constexpr float kOffDecibels = -60.0f;

    std::shared_ptr<platform::AudioMixer> _audioMixer;
    platform::Ref<platform::GameObject> musicOnIcon, musicOffIcon, SFXOnIcon, SFXOffIcon;

    void Start() override;

    // ---- bound to the switches ----
    void MusicState(bool state);
    void SFXState(bool state);

    static void Reflect(platform::TypeBuilder<AudioManager>& r);

private:
    void Switch(bool state, const platform::Ref<platform::GameObject>& on,
                const platform::Ref<platform::GameObject>& off, const char* parameter, const char* key);
};

}  // namespace game

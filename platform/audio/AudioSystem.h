#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"

namespace platform {

class AudioOutput;
class AudioSource;

// The sounds playing in one scene. It keeps their playback time on the game's side (so a scene
// without a sound device, headless or in tests, still knows when a clip has played out) and
// forwards every change to the device through AudioOutput::Main()'s command queue.
class AudioSystem : public SceneSystem {
public:
    explicit AudioSystem(Scene& scene);
    ~AudioSystem() override;

    // Sound plays in real time: the clock is the unscaled frame time, so pausing the game
    // (time scale 0) does not freeze the music.
    void OnFrameEnd(float dt) override;
    int priority() const override { return 100; }
    // Advances every unpaused sound by `seconds` of real time; ends those that played out.
    void Advance(float seconds);

    uint32_t StartVoice(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale, bool oneShot);
    void StopVoice(uint32_t id);
    void StopAll(AudioSource& source);
    void SetPaused(AudioSource& source, bool paused);
    void Seek(uint32_t id, float seconds);
    int voiceCount() const { return static_cast<int>(voices_.size()); }

private:
    struct Voice {
        uint32_t id = 0;
        Ref<AudioSource> source;
        std::shared_ptr<AudioClip> clip;
        float time = 0.0f;
        float volumeScale = 1.0f;
        bool oneShot = false;
        bool paused = false;
        // What the device was last told, so only changes are sent.
        float sentVolume = 1.0f, sentPitch = 1.0f;
        bool sentLoop = false;
    };

    int GroupOf(AudioSource& source) const;
    static bool Loops(const Voice& v, const AudioSource& s);
    void SendChanges(Voice& v, const AudioSource& s);
    void Refresh(AudioSource& source);
    void PostStop(uint32_t id);

    std::vector<Voice> voices_;
    AudioOutput& output_;
};

}  // namespace platform

#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace platform {

class AudioSystem;

// Plays sounds from its object through a mixer group. Playback is tracked by the scene's
// AudioSystem; `isPlaying` turns false when a clip that does not loop has played out.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;  // playback speed; 2 plays twice as fast and an octave higher
    bool loop = false;
    bool playOnAwake = true;  // starts `clip` each time the source becomes active and enabled
    std::string mixerGroup = "SFX";

    // Starts `clip` from the beginning; sounds from PlayOneShot keep playing.
    void Play();
    // Stops every sound of this source, one-shots included.
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once over whatever is playing, at volume × volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);

    // True while any sound of this source plays (paused sounds do not count).
    bool isPlaying() const { return playingVoices_ > 0; }
    // Seconds into `clip` of the sound started by Play (0 when none).
    float time() const { return time_; }
    void SetTime(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(TypeBuilder<AudioSource>& r);

private:
    friend class AudioSystem;
    void SetPlaying(bool play);
    AudioSystem* System() const;
    bool CanPlay(const char* what);

    uint32_t voice_ = 0;     // the voice started by Play, 0 when none
    int playingVoices_ = 0;  // kept by the AudioSystem
    bool playing_ = false;   // mirror of isPlaying() for content and scripts
    float time_ = 0.0f;
    bool warnedNoClip_ = false, warnedInactive_ = false, warnedGroup_ = false;
};

}  // namespace platform

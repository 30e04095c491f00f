#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/SpscQueue.h"

namespace platform {

class AudioClip;

// What the game asks of the sound device. Voices are named by ids the game hands out.
struct AudioCommand {
    enum class Type : uint8_t { Play, Stop, SetPaused, Update, Seek, GroupGain };
    Type type = Type::Stop;
    uint32_t voice = 0;
    std::shared_ptr<const AudioClip> clip;  // Play
    float volume = 1.0f;                    // Play, Update
    float pitch = 1.0f;                     // Play, Update
    float time = 0.0f;                      // Play, Seek: seconds into the clip
    float gain = 1.0f;                      // GroupGain
    int group = -1;                         // Play, GroupGain; -1: no group
    bool loop = false;                      // Play, Update
    bool paused = false;                    // SetPaused
};

// The device side of the sound: the voices the speakers hear, mixed on the audio thread.
// The game thread posts commands and never waits; the audio thread reads them at the start of
// each Mix. Open and Close are called by the device backend while its callback is not running.
class AudioOutput {
public:
    static constexpr int kMaxGroups = 16;
    static constexpr size_t kMaxVoices = 64;
    static constexpr size_t kQueueCapacity = 1024;

    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // The output the desktop device pulls from; one of the engine's singletons.
    static AudioOutput& Main();

    // Game thread. While closed (headless, no device) commands are dropped, since nobody reads them.
    void Open();
    void Close();
    bool isOpen() const { return open_; }
    bool Post(AudioCommand command);
    uint32_t NewVoiceId() { return ++lastVoiceId_; }
    // Remembered while closed, so a device opened later starts with the right levels.
    void SetGroupGain(int group, float gain);
    // Commands lost to a full queue since the output opened.
    int droppedCommands() const { return dropped_; }

    // Audio thread: fills `frames` interleaved stereo frames at `sampleRate`.
    void Mix(float* stereoOut, int frames, int sampleRate);
    // Audio thread (or any thread while the device is stopped).
    int playingVoices() const;

private:
    struct Voice {
        uint32_t id = 0;
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // in clip samples
        float volume = 1.0f, pitch = 1.0f;
        int group = -1;
        bool loop = false, paused = false, active = false;
    };

    void Reset();
    void Drain();
    void Apply(AudioCommand& c);
    void Start(AudioCommand& c);
    Voice* Find(uint32_t id);
    float GainOf(int group) const;
    static double ClipPosition(float time, const AudioClip& clip, bool loop);
    void MixVoice(Voice& v, float* out, int frames, int sampleRate);

    SpscQueue<AudioCommand, kQueueCapacity> queue_;
    bool open_ = false;
    int dropped_ = 0;
    uint32_t lastVoiceId_ = 0;
    std::array<float, kMaxGroups> gameGains_{};  // game thread's copy
    // Audio thread state.
    std::array<float, kMaxGroups> gains_{};
    std::vector<Voice> voices_;
};

}  // namespace platform

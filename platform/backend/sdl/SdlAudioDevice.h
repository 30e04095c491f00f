#pragma once
#include <cstdint>
#include <string>

namespace platform {

class AudioOutput;

// The speakers: an SDL audio device whose callback, on SDL's audio thread, pulls interleaved
// stereo float frames from an AudioOutput's mix.
class SdlAudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the default device and starts it; false with `error` set when there is none.
    bool Open(AudioOutput& output, std::string& error);
    void Close();
    bool isOpen() const { return device_ != 0; }
    int sampleRate() const { return rate_; }

    // The device callback: fills `bytes` of stereo float samples from `output` at `rate`.
    static void Fill(AudioOutput& output, int rate, uint8_t* stream, int bytes);

private:
    static void Callback(void* self, uint8_t* stream, int bytes);

    uint32_t device_ = 0;
    AudioOutput* output_ = nullptr;
    int rate_ = 48000;
    bool audioStarted_ = false;
};

}  // namespace platform

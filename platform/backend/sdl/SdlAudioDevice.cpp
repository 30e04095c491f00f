/*
 * Plays an AudioOutput's mix through SDL. Open asks for a stereo float device and unpauses it;
 * from then on SDL's audio thread enters Callback, which passes the buffer through Fill to Mix.
 * Close undoes this and also cleans up after a failed device open.
 */
#include "platform/backend/sdl/SdlAudioDevice.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "platform/audio/AudioOutput.h"

namespace platform {

SdlAudioDevice::~SdlAudioDevice() { Close(); }

bool SdlAudioDevice::Open(AudioOutput& output, std::string& error) {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("cannot start SDL audio: ") + SDL_GetError();
            return false;
        }
        audioStarted_ = true;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    output_ = &output;
    // SDL converts rate and format for us; the mix itself is always stereo float.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        error = std::string("no sound device: ") + SDL_GetError();
        Close();
        return false;
    }
    rate_ = have.freq;
    output.Open();
    // SDL opens devices paused, so rate_ and the output are set up before the first callback reads
    // them.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::Close() {
    if (device_ != 0) {
        // Closing waits for a running callback to finish, so output_ must be closed and cleared
        // after this.
        SDL_CloseAudioDevice(device_);
        if (output_) output_->Close();
    }
    device_ = 0;
    output_ = nullptr;
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioStarted_ = false;
}

void SdlAudioDevice::Fill(AudioOutput& output, int rate, uint8_t* stream, int bytes) {
    // A frame is two 4-byte floats: 20 bytes hold 2 frames (16 bytes), and the 4 left over are
    // zeroed below.
    int frames = bytes / static_cast<int>(2 * sizeof(float));
    float* out = reinterpret_cast<float*>(stream);
    output.Mix(out, frames, rate);
    // A partial frame at the end (never asked for by SDL, but cheap to honour) stays silent.
    int used = frames * static_cast<int>(2 * sizeof(float));
    if (used < bytes) std::memset(stream + used, 0, static_cast<size_t>(bytes - used));
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    Fill(*device->output_, device->rate_, stream, bytes);
}

}  // namespace platform

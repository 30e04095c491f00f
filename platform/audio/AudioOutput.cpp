/*
 * Plays clips by mixing a fixed table of voices into an interleaved stereo buffer. The game side
 * posts commands to a queue, and Mix drains it before rendering, which is where voices are started
 * and altered. Group gains exist twice: gameGains_ holds what the game last set, gains_ what the
 * mixing uses. Open must come before Post, which refuses commands while the output is closed.
 */
#include "platform/audio/AudioOutput.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/runtime/Debug.h"

namespace platform {

AudioOutput::AudioOutput() {
    gameGains_.fill(1.0f);
    gains_.fill(1.0f);
    voices_.resize(kMaxVoices);
}

AudioOutput::~AudioOutput() = default;

AudioOutput& AudioOutput::Main() {
    static AudioOutput output;
    return output;
}

void AudioOutput::Reset() {
    AudioCommand discard;
    while (queue_.TryPop(discard)) {
    }
    for (Voice& v : voices_) v = Voice{};
    gains_ = gameGains_;
    dropped_ = 0;
}

void AudioOutput::Open() {
    Reset();
    open_ = true;
}

void AudioOutput::Close() {
    open_ = false;
    Reset();
}

bool AudioOutput::Post(AudioCommand command) {
    if (!open_) return false;
    if (queue_.TryPush(std::move(command))) return true;
    // Warns at the first drop only; Reset zeroes the count, so the warning can come again after
    // the next Open.
    if (dropped_++ == 0) Debug::LogWarning("the sound device is not keeping up; sound commands are being dropped");
    return false;
}

void AudioOutput::SetGroupGain(int group, float gain) {
    if (group < 0 || group >= kMaxGroups) return;
    // Kept even when Post refuses the command, since Reset copies these gains to the ones used for
    // mixing.
    gameGains_[static_cast<size_t>(group)] = gain;
    AudioCommand c;
    c.type = AudioCommand::Type::GroupGain;
    c.group = group;
    c.gain = gain;
    Post(std::move(c));
}

int AudioOutput::playingVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active && !v.paused; }));
}

// ---- audio thread ---------------------------------------------------------------------------

void AudioOutput::Drain() {
    AudioCommand c;
    while (queue_.TryPop(c)) Apply(c);
}

AudioOutput::Voice* AudioOutput::Find(uint32_t id) {
    for (Voice& v : voices_)
        if (v.active && v.id == id) return &v;
    return nullptr;
}

void AudioOutput::Start(AudioCommand& c) {
    if (!c.clip) return;
    // A full table gives way to the oldest sound: the newest is the one the player just caused.
    Voice* slot = nullptr;
    for (Voice& v : voices_)
        if (!v.active) {
            slot = &v;
            break;
        }
    // Every voice is active here, and the lowest id counts as the oldest, which relies on ids
    // rising with each new sound.
    if (!slot)
        slot = &*std::min_element(voices_.begin(), voices_.end(),
                                  [](const Voice& a, const Voice& b) { return a.id < b.id; });
    slot->id = c.voice;
    // Has to run before the next line moves the clip out of the command.
    slot->position = ClipPosition(c.time, *c.clip, c.loop);
    slot->clip = std::move(c.clip);
    slot->volume = c.volume;
    slot->pitch = c.pitch;
    slot->group = c.group;
    slot->loop = c.loop;
    slot->paused = false;
    slot->active = true;
}

void AudioOutput::Apply(AudioCommand& c) {
    using T = AudioCommand::Type;
    if (c.type == T::Play) return Start(c);
    if (c.type == T::GroupGain) {
        if (c.group >= 0 && c.group < kMaxGroups) gains_[static_cast<size_t>(c.group)] = c.gain;
        return;
    }
    // A sound may have ended or lost its slot by the time its command arrives; the command is then
    // ignored.
    Voice* v = Find(c.voice);
    if (!v) return;
    switch (c.type) {
        case T::Stop:
            v->active = false;
            v->clip.reset();
            break;
        case T::SetPaused:
            v->paused = c.paused;
            break;
        case T::Update:
            v->volume = c.volume;
            v->pitch = c.pitch;
            v->loop = c.loop;
            break;
        case T::Seek:
            v->position = ClipPosition(c.time, *v->clip, v->loop);
            break;
        default:
            break;
    }
}

// Where a time lands in a clip's samples: never before its start; past the end of a looping clip
// it wraps, past the end of any other it is the end.
double AudioOutput::ClipPosition(float time, const AudioClip& clip, bool loop) {
    // For a 2-second clip at 44100 Hz, n is 88200; a time of 2.5 s is position 110250, which wraps
    // to 22050 in a loop and becomes 88200 otherwise.
    const double n = static_cast<double>(clip.samples().size());
    double position = static_cast<double>(time) * clip.frequency();
    if (!(position > 0) || n == 0) return 0;
    if (position < n) return position;
    return loop ? std::fmod(position, n) : n;
}

float AudioOutput::GainOf(int group) const {
    return group >= 0 && group < kMaxGroups ? gains_[static_cast<size_t>(group)] : 1.0f;
}

void AudioOutput::MixVoice(Voice& v, float* out, int frames, int sampleRate) {
    const std::vector<float>& s = v.clip->samples();
    const double n = static_cast<double>(s.size());
    // Clip samples per output frame: a 22050 Hz clip on a 44100 Hz device at pitch 1 moves by 0.5.
    // A negative pitch counts as 0, which holds the position still.
    const double step = static_cast<double>(v.clip->frequency()) / sampleRate * std::max(v.pitch, 0.0f);
    const float gain = v.volume * GainOf(v.group);
    for (int f = 0; f < frames && n > 0; ++f) {
        // A seek or a start can land exactly on the end; nothing is read past it.
        if (v.position >= n) {
            if (!v.loop) break;
            v.position = std::fmod(v.position, n);
        }
        if (gain != 0.0f) {
            size_t i = static_cast<size_t>(v.position);
            float frac = static_cast<float>(v.position - static_cast<double>(i));
            float a = s[i];
            // After the last sample a loop blends towards its first one, and any other clip
            // towards silence.
            float b = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.0f);
            float x = (a + (b - a) * frac) * gain;
            out[2 * f] += x;
            out[2 * f + 1] += x;
        }
        // The position advances at zero gain too, so a muted sound comes back where it would have
        // been.
        v.position += step;
        if (v.position < n) continue;
        if (!v.loop) break;
        v.position = std::fmod(v.position, n);
    }
    if (n == 0 || (!v.loop && v.position >= n)) {
        v.active = false;
        v.clip.reset();
    }
}

void AudioOutput::Mix(float* stereoOut, int frames, int sampleRate) {
    // Comes before the early returns, so commands take effect even when no frames are asked for.
    Drain();
    if (frames <= 0) return;
    std::fill(stereoOut, stereoOut + 2 * static_cast<size_t>(frames), 0.0f);
    if (sampleRate <= 0) return;
    for (Voice& v : voices_)
        if (v.active && !v.paused) MixVoice(v, stereoOut, frames, sampleRate);
    for (int i = 0; i < 2 * frames; ++i) stereoOut[i] = std::clamp(stereoOut[i], -1.0f, 1.0f);
}

}  // namespace platform

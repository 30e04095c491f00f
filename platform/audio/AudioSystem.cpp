/*
 * Keeps a game-side record of each sound in a scene and mirrors it to the device with commands. A
 * voice is created by StartVoice, moved on by Advance once a frame, and removed when it is
 * stopped, plays out or loses its source. Each change to the voices of a live source is followed
 * by Refresh, which rebuilds the values that the source shows to scripts. The results of Post are
 * ignored, so timing works the same with no device open.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/Time.h"

namespace platform {

AudioSystem::AudioSystem(Scene&) : output_(AudioOutput::Main()) {}

AudioSystem::~AudioSystem() {
    // The device holds its own voices, so they must be told to stop when the scene goes.
    for (const Voice& v : voices_) PostStop(v.id);
}

void AudioSystem::OnFrameEnd(float) { Advance(Time::unscaledDeltaTime()); }

// A one-shot ignores the source's loop flag, or it would never end on a looping source.
bool AudioSystem::Loops(const Voice& v, const AudioSource& s) { return !v.oneShot && s.loop; }

void AudioSystem::PostStop(uint32_t id) {
    AudioCommand c;
    c.type = AudioCommand::Type::Stop;
    c.voice = id;
    output_.Post(std::move(c));
}

int AudioSystem::GroupOf(AudioSource& source) const {
    const AudioMixer& mixer = *AudioMixer::Main();
    int group = mixer.FindGroup(source.mixerGroup);
    // An empty name means no group and is accepted silently; an unknown name is reported once per
    // source and also plays without a group.
    if (group < 0 && !source.mixerGroup.empty() && !source.warnedGroup_) {
        source.warnedGroup_ = true;
        Debug::LogError("AudioSource on \"" + source.gameObject()->name() + "\": the mixer has no group \"" +
                        source.mixerGroup + "\" (its groups: " + mixer.GroupNames() + ")");
    }
    return group;
}

uint32_t AudioSystem::StartVoice(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale,
                                 bool oneShot) {
    Voice v;
    v.id = output_.NewVoiceId();
    v.source = Ref<AudioSource>(&source);
    v.volumeScale = volumeScale;
    v.oneShot = oneShot;
    // The sent values must equal those in the command below, because SendChanges compares against
    // them to decide whether an Update is due.
    v.sentVolume = std::max(source.volume * volumeScale, 0.0f);
    v.sentPitch = source.pitch;
    v.sentLoop = Loops(v, source);
    AudioCommand c;
    c.type = AudioCommand::Type::Play;
    c.voice = v.id;
    c.clip = clip;
    c.volume = v.sentVolume;
    c.pitch = v.sentPitch;
    c.loop = v.sentLoop;
    // The group is looked up once, at the start. SendChanges does not compare it, so a new
    // mixerGroup applies from the next sound.
    c.group = GroupOf(source);
    output_.Post(std::move(c));
    v.clip = std::move(clip);
    voices_.push_back(std::move(v));
    // For a sound from Play the source does not hold the new id yet, so this clears its voice and
    // time; Play stores the returned id afterwards.
    Refresh(source);
    return voices_.back().id;
}

void AudioSystem::StopVoice(uint32_t id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) return;
    // Taken before the erase, which invalidates the iterator.
    AudioSource* source = it->source.get();
    PostStop(id);
    voices_.erase(it);
    if (source) Refresh(*source);
}

void AudioSystem::StopAll(AudioSource& source) {
    auto mine = [&](const Voice& v) { return v.source.get() == &source; };
    for (const Voice& v : voices_)
        if (mine(v)) PostStop(v.id);
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), mine), voices_.end());
    Refresh(source);
}

void AudioSystem::SetPaused(AudioSource& source, bool paused) {
    for (Voice& v : voices_) {
        // Voices already in the wanted state are skipped, so no needless command is sent. A sound
        // started after Pause is not paused.
        if (v.source.get() != &source || v.paused == paused) continue;
        v.paused = paused;
        AudioCommand c;
        c.type = AudioCommand::Type::SetPaused;
        c.voice = v.id;
        c.paused = paused;
        output_.Post(std::move(c));
    }
    Refresh(source);
}

void AudioSystem::Seek(uint32_t id, float seconds) {
    for (Voice& v : voices_) {
        if (v.id != id) continue;
        // Clamped so that the clock stays within the clip: 5 s into a 2 s clip becomes 2 s.
        v.time = std::clamp(seconds, 0.0f, v.clip->length());
        AudioCommand c;
        c.type = AudioCommand::Type::Seek;
        c.voice = id;
        c.time = v.time;
        output_.Post(std::move(c));
        if (AudioSource* s = v.source.get()) Refresh(*s);
        return;
    }
}

void AudioSystem::SendChanges(Voice& v, const AudioSource& s) {
    float volume = std::max(s.volume * v.volumeScale, 0.0f);
    bool loop = Loops(v, s);
    if (volume == v.sentVolume && s.pitch == v.sentPitch && loop == v.sentLoop) return;
    v.sentVolume = volume;
    v.sentPitch = s.pitch;
    v.sentLoop = loop;
    AudioCommand c;
    c.type = AudioCommand::Type::Update;
    c.voice = v.id;
    c.volume = volume;
    c.pitch = s.pitch;
    c.loop = loop;
    output_.Post(std::move(c));
}

void AudioSystem::Advance(float seconds) {
    std::vector<Ref<AudioSource>> touched;
    for (size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        AudioSource* s = v.source.get();
        bool ended = s == nullptr;
        if (s && !v.paused) {
            // Pitch scales the clock: 0.1 s at pitch 2 moves 0.2 s through the clip. A negative
            // pitch holds it still.
            v.time += seconds * std::max(s->pitch, 0.0f);
            float length = v.clip->length();
            if (v.time >= length) {
                // A looping clip of no length is ended too, as fmod by zero would give NaN.
                ended = !Loops(v, *s) || length <= 0;
                // Keeps the overshoot, so loops do not drift: 2.2 s into a 2 s clip becomes 0.2 s.
                if (!ended) v.time = std::fmod(v.time, length);
            }
        }
        // Noted before the voice can be erased, so that a source whose last sound just ended is
        // still refreshed.
        if (s) touched.push_back(v.source);
        if (ended) {
            PostStop(v.id);
            // The next voice moves into slot i, so the index must not advance.
            voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // The source is live here, since a missing one counts as ended. Paused voices get their
        // changes as well.
        SendChanges(v, *s);
        ++i;
    }
    for (const Ref<AudioSource>& s : touched)
        if (AudioSource* source = s.get()) Refresh(*source);
}

// Recounts from scratch, so calling it twice for one source is harmless. Paused voices are not
// counted but still supply the time, and voice_ is cleared once its voice is gone.
void AudioSystem::Refresh(AudioSource& source) {
    int playing = 0;
    const Voice* main = nullptr;
    for (const Voice& v : voices_) {
        if (v.source.get() != &source) continue;
        if (!v.paused) ++playing;
        if (v.id == source.voice_) main = &v;
    }
    source.playingVoices_ = playing;
    source.playing_ = playing > 0;
    if (!main) source.voice_ = 0;
    source.time_ = main ? main->time : 0.0f;
}

}  // namespace platform

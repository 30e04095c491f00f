/*
 * Lets an object start, stop and pause sounds, leaving the voices themselves to the scene's
 * AudioSystem. Play keeps the id of its voice in voice_, which is what SetTime seeks; one-shots
 * are started without keeping an id. The playing state and time held here are copies that the
 * AudioSystem writes back, so they are not to be advanced in this class.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/content/Reflection.h"
#include "platform/runtime/Debug.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace platform {

void AudioSource::Reflect(TypeBuilder<AudioSource>& r) {
    r.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mixerGroup", &AudioSource::mixerGroup)
        .Field("isPlaying", &AudioSource::playing_, &AudioSource::SetPlaying)
        .Field("time", &AudioSource::time_, &AudioSource::SetTime)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

AudioSystem* AudioSource::System() const {
    Scene* s = scene();
    return s ? &s->GetSystem<AudioSystem>() : nullptr;
}

bool AudioSource::CanPlay(const char* what) {
    if (!isActiveAndEnabled()) {
        if (!warnedInactive_)
            Debug::LogWarning(std::string("cannot ") + what + " the disabled AudioSource on \"" + gameObject()->name() +
                              "\"");
        // Warns once per source, so a script that calls Play every frame does not flood the log.
        warnedInactive_ = true;
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanPlay("play")) return;
    if (!clip) {
        if (!warnedNoClip_)
            Debug::LogWarning("the AudioSource on \"" + gameObject()->name() + "\" has no clip to play");
        warnedNoClip_ = true;
        return;
    }
    AudioSystem* system = System();
    // Only the voice of the previous Play is replaced; one-shots run on.
    if (voice_) system->StopVoice(voice_);
    voice_ = system->StartVoice(*this, clip, 1.0f, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!CanPlay("play a one-shot on")) return;
    if (!oneShot) {
        Debug::LogWarning("PlayOneShot on \"" + gameObject()->name() + "\" was given no clip");
        return;
    }
    System()->StartVoice(*this, std::move(oneShot), volumeScale, true);
}

void AudioSource::Stop() {
    // Does nothing when the scene or its AudioSystem is absent, since no voice can then exist.
    if (AudioSystem* system = scene() ? scene()->FindSystem<AudioSystem>() : nullptr) system->StopAll(*this);
    voice_ = 0;
    time_ = 0.0f;
}

void AudioSource::Pause() {
    if (AudioSystem* system = scene() ? scene()->FindSystem<AudioSystem>() : nullptr) system->SetPaused(*this, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* system = scene() ? scene()->FindSystem<AudioSystem>() : nullptr) system->SetPaused(*this, false);
}

void AudioSource::SetPlaying(bool play) {
    // A paused source counts as not playing, so writing true starts the clip again from the
    // beginning.
    if (play == isPlaying()) return;
    if (play) {
        Play();
    } else {
        Stop();
    }
}

void AudioSource::SetTime(float seconds) {
    // Without a voice from Play the write is ignored and the time stays 0. Negative values become
    // 0 here, and Seek limits the upper end to the clip's length.
    if (voice_) {
        System()->Seek(voice_, std::max(seconds, 0.0f));
    }
}

void AudioSource::Awake() {
    // Content or a clone may carry stale mirrors; playback starts from nothing.
    playing_ = false;
    time_ = 0.0f;
}

void AudioSource::OnEnable() {
    // Checking the clip here keeps a source that has none yet from logging Play's warning.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace platform

/*
 * Checks how sources start, end, pause and loop, and what then reaches the mixed output. Frames
 * moves the sources along in steps of a sixtieth of a second, while Mix asks the output for
 * samples. AudioSystem counts the voices the scene knows and AudioOutput::Main() those of the
 * device, which learns of changes through commands, so the two sides are checked separately. The
 * clips hold one constant value, which makes an expected sample plain arithmetic: clip value times
 * source volume times group gain, added up over the sources.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "AudioFixture.h"

namespace platform::audiotest {
namespace {

using AudioSourceTest = AudioSceneTest;

TEST_F(AudioSourceTest, OneShotEndsAfterItsLengthAndFreesItsVoice) {
    AudioSource* s = MakeSource(nullptr);
    s->PlayOneShot(ConstantClip(0.1f, 0.5f), 0.5f);
    EXPECT_TRUE(s->isPlaying());
    // The two checks sit one frame either side of the 0.5 s end, so neither depends on how 30
    // summed frame times round.
    Frames(29);  // 0.483 s
    EXPECT_TRUE(s->isPlaying());
    Frames(2);  // 0.517 s
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(scene->GetSystem<AudioSystem>().voiceCount(), 0);
    EXPECT_EQ(Mix(64)[0], 0.0f) << "the device was told to stop it";
}

TEST_F(AudioSourceTest, PlayedClipEndsButALoopingOneKeepsPlayingAndWrapsItsTime) {
    AudioSource* once = MakeSource(ConstantClip(0.1f, 0.25f));
    AudioSource* looping = MakeSource(ConstantClip(0.1f, 0.25f));
    looping->loop = true;
    once->Play();
    looping->Play();
    Frames(9);  // 0.15 s
    EXPECT_NEAR(once->time(), 0.15f, 1e-4f);
    Frames(111);  // 2 s in all
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->time(), 0.0f);
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_NEAR(looping->time(), 0.0f, 1e-3f) << "2 s is 8 whole loops";
    Frames(3);
    EXPECT_NEAR(looping->time(), 0.05f, 1e-3f);
    looping->Stop();
    EXPECT_FALSE(looping->isPlaying());
    EXPECT_EQ(looping->time(), 0.0f);
}

TEST_F(AudioSourceTest, SoundRunsOnRealTimeWhileTheGameIsPausedOrFast) {
    AudioSource* paused = MakeSource(ConstantClip(0.1f, 0.5f));
    paused->Play();
    // Game time stands still from here. 31 frames are 0.517 s of real time, enough to finish the
    // 0.5 s clip.
    Time::SetTimeScale(0.0f);
    Frames(31);
    EXPECT_FALSE(paused->isPlaying()) << "a paused game still hears its sounds out";

    Time::SetTimeScale(2.0f);
    paused->Play();
    // 20 frames are 0.333 s of real time. Counted in game time at double speed they would be 0.667
    // s, and the clip would be over.
    Frames(20);
    EXPECT_TRUE(paused->isPlaying()) << "double game speed does not shorten a sound";
}

TEST_F(AudioSourceTest, PitchSpeedsPlaybackAndPauseHoldsItsPlace) {
    AudioSource* s = MakeSource(ConstantClip(0.1f, 1.0f));
    s->pitch = 2.0f;
    s->Play();
    Frames(15);
    // time() counts seconds of the clip, not of the clock: 15 frames are 0.25 s, doubled by the
    // pitch.
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Frames(60);
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    // 16 frames at pitch 2 add 0.533 s to the held 0.5 s and pass the clip's end at 1 s.
    Frames(16);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsTheClipButLeavesOneShotsPlaying) {
    AudioSource* s = MakeSource(ConstantClip(0.1f, 1.0f));
    s->PlayOneShot(ConstantClip(0.2f, 1.0f));
    s->Play();
    Frames(30);
    s->Play();
    EXPECT_EQ(s->time(), 0.0f);
    // Two voices and not three: the restart replaced the clip's first voice and left the
    // one-shot's alone.
    EXPECT_EQ(scene->GetSystem<AudioSystem>().voiceCount(), 2);
    // The one-shot has now had 70 frames, 1.167 s of its 1 s, and the restarted clip 40 frames,
    // 0.667 s.
    Frames(40);  // the one-shot is over, the restarted clip is not
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(scene->GetSystem<AudioSystem>().voiceCount(), 1);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsAtEveryActivationAndDeactivationStops) {
    GameObject* go = scene->CreateGameObject("Explosion");
    // Inactive before the component is added, so the source has its clip by the time it first
    // wakes.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = ConstantClip(0.1f, 1.0f);
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(scene->GetSystem<AudioSystem>().voiceCount(), 0);
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    Frames(3);
    s->playOnAwake = false;
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, MisusesAreReportedOnceAndDoNothing) {
    AudioSource* s = MakeSource(nullptr);
    s->Play();
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    s->clip = ConstantClip(0.1f, 1.0f);
    s->SetEnabled(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    int noClip = 0, disabled = 0;
    for (const auto& line : Debug::lines()) {
        // Adds 1 for a matching line and 0 otherwise. The two Play calls without a clip must leave
        // a single line.
        noClip += line.text.find("has no clip") != std::string::npos;
        disabled += line.text.find("disabled AudioSource") != std::string::npos;
    }
    EXPECT_EQ(noClip, 1);
    EXPECT_EQ(disabled, 1);

    s->SetEnabled(true);
    s->mixerGroup = "Voices";
    s->Play();
    EXPECT_TRUE(s->isPlaying()) << "an unknown group still plays, at full level";
    EXPECT_TRUE(Debug::Contains("the mixer has no group \"Voices\" (its groups: Music, SFX)"));
}

TEST_F(AudioSourceTest, MixAddsEachSourceAtItsVolumeTimesItsGroupGain) {
    AudioSource* music = MakeSource(ConstantClip(0.4f, 1.0f), "Music", 0.5f);
    AudioSource* shot = MakeSource(ConstantClip(0.2f, 1.0f), "SFX", 1.0f);
    AudioMixer::Main()->SetFloat("SFX", -6.0206f);
    music->Play();
    shot->Play();
    std::vector<float> out = Mix(256);
    // 0.4 * 0.5 for the music plus 0.2 * 0.5 for the shot, whose group stands at half gain: 0.3.
    // ASSERT ends the test at the first wrong sample instead of reporting the whole buffer.
    for (float v : out) ASSERT_NEAR(v, 0.4f * 0.5f + 0.2f * 0.5f, 1e-5f);

    // A group level is heard in the next Mix without a frame in between, unlike a source's volume
    // below. With the music at gain 0, what is left is 0.2 * 0.5 = 0.1.
    AudioMixer::Main()->SetFloat("Music", -80.0f);
    out = Mix(16);
    EXPECT_NEAR(out[0], 0.1f, 1e-5f);
    EXPECT_NEAR(out[1], 0.1f, 1e-5f);

    shot->volume = 0.25f;  // reaches the device at the end of the frame
    Frames(1);
    EXPECT_NEAR(Mix(16)[0], 0.2f * 0.5f * 0.25f, 1e-6f);

    shot->Stop();
    EXPECT_EQ(Mix(16)[0], 0.0f);
    EXPECT_EQ(AudioOutput::Main().playingVoices(), 1) << "the muted music still runs on";
}

TEST_F(AudioSourceTest, UnloadingTheSceneSilencesItsSounds) {
    AudioSource* s = MakeSource(ConstantClip(0.3f, 5.0f));
    s->loop = true;
    s->Play();
    MakeSource(nullptr)->PlayOneShot(ConstantClip(0.3f, 5.0f));
    // Both voices must be heard first, 0.3 + 0.3, or the silence after the reset would prove
    // nothing.
    EXPECT_NEAR(Mix(8)[0], 0.6f, 1e-5f);
    // The sources go with their scene, so s must not be used after this line.
    scene.reset();
    EXPECT_EQ(Mix(8)[0], 0.0f);
    EXPECT_EQ(AudioOutput::Main().playingVoices(), 0);
}

TEST_F(AudioSourceTest, TheDeviceMixesOnItsOwnThreadWhileTheGamePlaysAndStopsSounds) {
    std::atomic<bool> running{true};
    // No ASSERT may stand between here and the join: it would return early, and destroying a
    // thread that is still joinable ends the whole program.
    std::thread device([&] {
        std::vector<float> buffer(2 * 256);
        while (running.load()) AudioOutput::Main().Mix(buffer.data(), 256, 44100);
    });
    AudioSource* music = MakeSource(ConstantClip(0.1f, 0.5f), "Music");
    music->loop = true;
    music->Play();
    AudioSource* guns = MakeSource(nullptr);
    for (int frame = 0; frame < 300; ++frame) {
        // The lengths cycle from 0.02 to 0.14 s, about one to eight frames, so shots overlap and
        // end at different moments while new ones start.
        guns->PlayOneShot(ConstantClip(0.05f, 0.02f * static_cast<float>(frame % 7 + 1)));
        music->volume = 0.5f + 0.5f * static_cast<float>(frame % 2);
        // Comes round every 50 frames and switches the group between 0 and -10 dB, as frame % 20
        // is 0 or 10 there.
        if (frame % 50 == 0) AudioMixer::Main()->SetFloat("SFX", -static_cast<float>(frame % 20));
        if (frame % 97 == 0) guns->Stop();
        Frames(1);
    }
    music->Stop();
    guns->Stop();
    running.store(false);
    // Joined before the Mix below, so that two threads never mix at once.
    device.join();
    EXPECT_EQ(Mix(16)[0], 0.0f);
    EXPECT_EQ(AudioOutput::Main().playingVoices(), 0);
    EXPECT_EQ(AudioOutput::Main().droppedCommands(), 0);
}

}  // namespace
}  // namespace platform::audiotest

// The device callback's mix, without a device: two sources in different mixer groups, with the
// groups' volumes set in decibels, land in the callback's byte buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/backend/sdl/SdlAudioDevice.h"
#include "support/SceneFixture.h"

namespace platform {
namespace {

constexpr int kRate = 8000;

class AudioDeviceMixTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterAudioModule();
        AudioMixer::Main()->Configure(AudioMixer::DefaultGroups());
        AudioOutput::Main().Open();
    }
    void TearDown() override {
        AudioOutput::Main().Close();
        AudioMixer::Main()->Configure(AudioMixer::DefaultGroups());
        SceneFixture::TearDown();
    }

    AudioSource* Source(const char* name, float level, int samples, const char* group, float volume) {
        auto* s = Make(name)->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = std::make_shared<AudioClip>(std::vector<float>(static_cast<size_t>(samples), level), kRate);
        s->mixerGroup = group;
        s->volume = volume;
        return s;
    }
    // One callback's worth of stereo float frames, as SDL hands the buffer over: in bytes.
    std::vector<float> Pull(int frames) {
        std::vector<uint8_t> bytes(static_cast<size_t>(frames) * 2 * sizeof(float), 0xab);
        SdlAudioDevice::Fill(AudioOutput::Main(), kRate, bytes.data(), static_cast<int>(bytes.size()));
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        std::memcpy(out.data(), bytes.data(), bytes.size());
        return out;
    }
};

TEST_F(AudioDeviceMixTest, TwoSourcesMixWithTheirGroupGains) {
    AudioSource* music = Source("Music", 0.4f, 4000, "Music", 1.0f);
    AudioSource* shot = Source("Shot", 0.8f, 100, "SFX", 0.5f);
    ASSERT_TRUE(AudioMixer::Main()->SetFloat("Music", -6.0206f));  // half
    ASSERT_TRUE(AudioMixer::Main()->SetFloat("SFX", -12.0412f));   // a quarter
    music->Play();
    shot->Play();

    std::vector<float> mix = Pull(256);
    const float both = 0.4f * 0.5f + 0.8f * 0.5f * 0.25f;
    EXPECT_NEAR(mix[0], both, 1e-4f);
    EXPECT_NEAR(mix[1], both, 1e-4f) << "both channels carry the mono sources";
    EXPECT_NEAR(mix[2 * 50], both, 1e-4f);
    // The shot has played out after 100 samples; the music goes on alone.
    EXPECT_NEAR(mix[2 * 150], 0.4f * 0.5f, 1e-4f);
    EXPECT_NEAR(mix[2 * 255 + 1], 0.4f * 0.5f, 1e-4f);

    // Silencing a group reaches the device at its next callback.
    ASSERT_TRUE(AudioMixer::Main()->SetFloat("Music", AudioMixer::kSilentDecibels));
    mix = Pull(16);
    EXPECT_EQ(mix[0], 0.0f);
    EXPECT_EQ(mix[31], 0.0f);
}

TEST_F(AudioDeviceMixTest, LoudSumsClipAndAPartialFrameStaysSilent) {
    Source("A", 0.9f, 1000, "SFX", 1.0f)->Play();
    Source("B", 0.9f, 1000, "SFX", 1.0f)->Play();
    std::vector<uint8_t> bytes(4 * 2 * sizeof(float) + 4, 0xab);  // four frames and half of one
    SdlAudioDevice::Fill(AudioOutput::Main(), kRate, bytes.data(), static_cast<int>(bytes.size()));
    float first;
    std::memcpy(&first, bytes.data(), sizeof first);
    EXPECT_FLOAT_EQ(first, 1.0f) << "the mix is clamped to full scale";
    for (size_t i = bytes.size() - 4; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], 0) << "byte " << i;
}

}  // namespace
}  // namespace platform

/*
 * Feeds AudioOutput commands by hand and checks the exact samples that come back. Each fixture
 * test opens its own output, posts AudioCommands addressed to a voice id, then pulls frames
 * through Left, which calls Mix on the test's own thread; playback therefore advances only by the
 * frames a test asks for. The last tests take SpscQueue alone, first streaming between two
 * threads, then filled to capacity on one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "AudioFixture.h"

namespace platform::audiotest {
namespace {

using ::testing::ElementsAreArray;
using ::testing::FloatNear;
using ::testing::Pointwise;

class AudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override { output.Open(); }

    // ASSERT_TRUE returns from this helper only, so after a refused command the test is marked
    // failed but still runs on.
    void Play(uint32_t id, std::shared_ptr<const AudioClip> clip, bool loop = false, float volume = 1.0f,
              float pitch = 1.0f) {
        AudioCommand c;
        c.type = AudioCommand::Type::Play;
        c.voice = id;
        c.clip = std::move(clip);
        c.loop = loop;
        c.volume = volume;
        c.pitch = pitch;
        ASSERT_TRUE(output.Post(std::move(c)));
    }
    // The left channel of `frames` mixed frames (both channels carry the same mono sound).
    std::vector<float> Left(int frames, int sampleRate = 44100) {
        // The buffer starts at -9, a level no test expects, so a frame that Mix left unwritten
        // cannot pass for silence.
        std::vector<float> out(2 * static_cast<size_t>(frames), -9.0f), left;
        output.Mix(out.data(), frames, sampleRate);
        for (int i = 0; i < frames; ++i) {
            EXPECT_EQ(out[2 * i], out[2 * i + 1]);
            left.push_back(out[2 * i]);
        }
        return left;
    }

    AudioOutput output;
};

TEST_F(AudioOutputTest, ResamplesToTheDeviceRateAndEndsAClipInsideTheBuffer) {
    auto ramp = std::make_shared<AudioClip>(std::vector<float>{0.0f, 0.2f, 0.4f, 0.6f}, 22050);
    Play(1, ramp);
    // A 22050 Hz clip advances half a sample per 44100 Hz frame, with values interpolated between
    // neighbours. Frame 7 falls at position 3.5, halfway between the last sample 0.6 and silence,
    // hence 0.3; after it the voice is gone.
    EXPECT_THAT(Left(10),
                Pointwise(FloatNear(1e-6f), std::vector<float>{0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.3f, 0, 0}));
    EXPECT_EQ(output.playingVoices(), 0);

    Play(2, ramp, true, 0.5f, 1.5f);
    // The positions 0, 3, 6, 9, 12, 15 wrap modulo 4 to 0, 3, 2, 1, 0, 3, and half volume turns
    // 0.6, 0.4, 0.2 into 0.3, 0.2, 0.1.
    EXPECT_THAT(Left(6, 11025), Pointwise(FloatNear(1e-6f), std::vector<float>{0, 0.3f, 0.2f, 0.1f, 0, 0.3f}))
        << "at pitch 1.5 and half the clip's rate, three clip samples per frame, wrapping around the loop";
    EXPECT_EQ(output.playingVoices(), 1);
}

TEST_F(AudioOutputTest, CommandsStopPauseSeekAndUpdateVoices) {
    auto ramp = std::make_shared<AudioClip>(std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f}, 44100);
    Play(1, ramp, true);
    EXPECT_THAT(Left(2), ElementsAreArray({0.1f, 0.2f}));
    AudioCommand pause;
    pause.type = AudioCommand::Type::SetPaused;
    pause.voice = 1;
    pause.paused = true;
    output.Post(pause);
    EXPECT_THAT(Left(2), ElementsAreArray({0.0f, 0.0f}));
    pause.paused = false;
    output.Post(pause);
    EXPECT_THAT(Left(1), ElementsAreArray({0.3f})) << "resumes where it paused";

    AudioCommand seek;
    seek.type = AudioCommand::Type::Seek;
    seek.voice = 1;
    seek.time = 6.0f / 44100.0f;
    output.Post(seek);
    AudioCommand update;
    update.type = AudioCommand::Type::Update;
    update.voice = 1;
    update.volume = 0.5f;
    update.loop = true;
    output.Post(update);
    // The seek lands on sample 6, so the mix is 0.7 and 0.8 at half volume, then 0.1 at half
    // volume after the wrap. The third value needs the loop flag that the update carries.
    EXPECT_THAT(Left(3), Pointwise(FloatNear(1e-6f), std::vector<float>{0.35f, 0.4f, 0.05f}));

    AudioCommand stop;
    stop.type = AudioCommand::Type::Stop;
    stop.voice = 1;
    output.Post(stop);
    EXPECT_THAT(Left(2), ElementsAreArray({0.0f, 0.0f}));
    EXPECT_EQ(output.playingVoices(), 0);
}

// Under AddressSanitizer a read one sample past the end is caught here.
TEST_F(AudioOutputTest, ASeekOntoOrPastTheEndReadsNothingBeyondTheClip) {
    auto ramp = std::make_shared<AudioClip>(std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}, 44100);
    struct Case {
        float seconds;
        bool loop;
        std::vector<float> heard;
    };
    // The clip has four samples. Without looping, positions 4 and 9 are silent; with looping they
    // wrap to 0 and 1, so the second one starts at 0.2. A negative time starts from the beginning.
    const Case cases[] = {
        {4.0f / 44100.0f, false, {0, 0}},      {9.0f / 44100.0f, false, {0, 0}}, {4.0f / 44100.0f, true, {0.1f, 0.2f}},
        {9.0f / 44100.0f, true, {0.2f, 0.3f}}, {-1.0f, false, {0.1f, 0.2f}},
    };
    uint32_t id = 1;
    for (const Case& c : cases) {
        Play(id, ramp, c.loop);
        AudioCommand seek;
        seek.type = AudioCommand::Type::Seek;
        seek.voice = id;
        seek.time = c.seconds;
        output.Post(seek);
        EXPECT_THAT(Left(2), Pointwise(FloatNear(1e-6f), c.heard)) << c.seconds << (c.loop ? " looping" : "");
        AudioCommand stop;
        stop.type = AudioCommand::Type::Stop;
        stop.voice = id++;
        output.Post(stop);
        // One frame is mixed after the stop, before the next case starts its voice under a new id.
        Left(1);
    }
}

TEST_F(AudioOutputTest, LoudMixesAreClippedAndAFullVoiceTableGivesWayToTheOldest) {
    auto loud = ConstantClip(0.3f, 1.0f);
    // One voice more than the table holds: the last Play pushes out voice 1, and the sum of the
    // 0.3 levels is clipped to 1.0.
    for (uint32_t id = 1; id <= AudioOutput::kMaxVoices + 1; ++id) Play(id, loud);
    EXPECT_EQ(Left(4)[0], 1.0f);
    EXPECT_EQ(output.playingVoices(), static_cast<int>(AudioOutput::kMaxVoices));
    AudioCommand stop;
    stop.type = AudioCommand::Type::Stop;
    for (uint32_t id = 2; id <= AudioOutput::kMaxVoices; ++id) {
        stop.voice = id;
        output.Post(stop);
    }
    EXPECT_NEAR(Left(1)[0], 0.3f, 1e-6f) << "only the newest voice is left; the first gave way to it";
    stop.voice = 1;
    output.Post(stop);
    EXPECT_EQ(output.playingVoices(), 1);
}

TEST_F(AudioOutputTest, AClosedOutputTakesNoCommandsAndGroupLevelsWaitForTheDevice) {
    output.Close();
    AudioCommand c;
    EXPECT_FALSE(output.Post(c));
    // The gain is set while the output is closed and must still hold after Open: 0.8 times 0.25
    // gives 0.2.
    output.SetGroupGain(0, 0.25f);
    output.Open();
    AudioCommand play;
    play.type = AudioCommand::Type::Play;
    play.voice = 1;
    play.clip = ConstantClip(0.8f, 0.1f);
    play.group = 0;
    output.Post(play);
    EXPECT_NEAR(Left(1)[0], 0.2f, 1e-6f);
}

TEST(SpscQueue, DeliversEverythingInOrderBetweenTwoThreads) {
    constexpr int kCount = 200000;
    auto queue = std::make_unique<SpscQueue<int, 64>>();
    std::vector<int> received;
    received.reserve(kCount);
    std::thread consumer([&] {
        int v = 0;
        // The consumer leaves only after kCount values, so a lost value would hang the test rather
        // than fail it.
        while (static_cast<int>(received.size()) < kCount)
            if (queue->TryPop(v)) received.push_back(v);
    });
    int fullTimes = 0;
    // A refused push leaves i as it was, so the same value is offered again and none is skipped.
    for (int i = 0; i < kCount;)
        if (queue->TryPush(i)) {
            ++i;
        } else {
            ++fullTimes;
            std::this_thread::yield();
        }
    // Joining first makes the consumer's writes to the vector visible here.
    consumer.join();
    ASSERT_EQ(received.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(received[static_cast<size_t>(i)], i);
    int v;
    EXPECT_FALSE(queue->TryPop(v));
}

TEST(SpscQueue, AFullQueueRefusesInsteadOfWaiting) {
    SpscQueue<int, 4> q;
    // All four slots are usable, none is kept back to tell full from empty.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(q.TryPush(i));
    EXPECT_FALSE(q.TryPush(4));
    int v = -1;
    EXPECT_TRUE(q.TryPop(v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(q.TryPush(4));
    EXPECT_EQ(q.ApproximateSize(), 4u);
}

}  // namespace
}  // namespace platform::audiotest

/*
 * Checks how a sound named in content becomes an AudioClip, either synthesised from a recipe of
 * layers or decoded from a WAV file. Most tests write JSON into a temporary content folder, load
 * it through an AssetLibrary and look at the samples or at the errors gathered on the way. Others
 * call Synthesize, EncodeWav and DecodeWav directly. The audio module is registered before each
 * test. Broken WAV files are made by patching or cutting the bytes of a good one, so those tests
 * rely on the 44-byte header that EncodeWav writes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "AudioFixture.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/WavFile.h"
#include "platform/content/AssetLibrary.h"

namespace platform::audiotest {
namespace {

using ::testing::HasSubstr;

// What one load gave: the clip, null if the load failed or gave another kind of asset, and the
// errors in the order they were reported.
struct Loaded {
    std::shared_ptr<AudioClip> clip;
    ContentErrors errors;
};

// Loads "sound:NAME" from a content folder holding sounds/NAME.json with `json`.
Loaded LoadSound(const TempContent& content, const std::string& name, const std::string& json) {
    // Writing comes before loading, and a later call with the same name replaces the file. Each
    // call also builds its own library, so tests can reuse a name such as "bad" with new text.
    content.Write("sounds/" + name + ".json", json);
    AssetLibrary library(content.dir());
    Loaded out;
    auto asset = library.Load("sound", name, [&](const std::string& f, const std::string& p, const std::string& m) {
        out.errors.push_back({f, p, m});
    });
    // The cast gives null for a null asset as well as for one of another type. The shared pointer
    // keeps the clip alive after the library is destroyed on return.
    out.clip = std::dynamic_pointer_cast<AudioClip>(asset);
    return out;
}

// Takes the absolute value, so a deep negative swing counts as much as a positive one. No samples
// give 0.
float Peak(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    return peak;
}

// Loudness over samples from up to but not including to. The range must not be empty, since its
// length is the divisor, and must lie inside s. At 44100 Hz, 0 to 4410 is the first tenth of a
// second.
float Rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterAudioModule(); }
    TempContent content;
};

TEST_F(AudioClipTest, RecipeMakesASoundOfItsLengthThatIsHeardAndFadesOut) {
    Loaded shot = LoadSound(content, "shot", R"({
        "volume": 0.8,
        "layers": [
            { "type": "noise", "duration": 0.3, "cutoff": 3000, "volume": 0.7,
              "envelope": { "attack": 0.002, "decay": 0.1, "sustain": 0.3, "release": 0.15 } },
            { "type": "tone", "waveform": "square", "frequency": 180, "endFrequency": 60, "start": 0.05, "duration": 0.2,
              "volume": 0.5 } ] })");
    ASSERT_TRUE(shot.errors.empty()) << shot.errors[0].ToString();
    ASSERT_TRUE(shot.clip);
    EXPECT_EQ(shot.clip->name, "shot");
    EXPECT_EQ(shot.clip->frequency(), 44100);
    // The recipe gives no duration of its own, so the layer that ends last sets the length: 0.3 s
    // x 44100 = 13230 samples.
    EXPECT_EQ(shot.clip->sampleCount(), 13230) << "0.05 + 0.2 s of tone ends before the 0.3 s of noise";
    EXPECT_NEAR(shot.clip->length(), 0.3f, 1e-6f);
    const auto& s = shot.clip->samples();
    EXPECT_GT(Rms(s, 0, 4410), 0.05f);
    EXPECT_LE(Peak(s), 1.0f);
    EXPECT_LT(std::fabs(s.back()), 0.01f) << "the release fades it to silence";
    // Both windows are 430 samples long, about 10 ms. One lies near 0.05 s and the other at the
    // very end.
    EXPECT_LT(Rms(s, 12800, 13230), Rms(s, 2000, 2430)) << "quieter in the release than at the start";
}

TEST_F(AudioClipTest, EveryWaveformSoundsAtItsFrequencyAndNoiseRepeatsWithItsSeed) {
    for (const char* waveform : {"sine", "square", "saw", "triangle"}) {
        SCOPED_TRACE(waveform);
        // The layer has no duration and takes the sound's 0.5 s. Attack and release are zero so
        // that the envelope does not dull the edges and the peak can be checked.
        Loaded tone = LoadSound(content, waveform,
                                std::string(R"({ "duration": 0.5, "layers": [ { "waveform": ")") + waveform +
                                    R"(", "frequency": 441, "envelope": { "attack": 0, "release": 0 } } ] })");
        ASSERT_TRUE(tone.clip);
        const auto& s = tone.clip->samples();
        int rising = 0;
        // Counts steps from below zero to zero or above. A sample of exactly zero is counted once,
        // because the next pair no longer starts below zero. One period is 44100 / 441 = 100
        // samples, and 0.5 s holds 220.5 of them; the tolerance of 1 allows for where a waveform
        // starts.
        for (size_t i = 1; i < s.size(); ++i) rising += s[i - 1] < 0 && s[i] >= 0;
        EXPECT_NEAR(rising, 220, 1) << "441 Hz crosses zero upwards 220 times in 0.5 s";
        EXPECT_GT(Peak(s), 0.9f);
    }
    SoundRecipe recipe;
    recipe.layers.push_back({});
    recipe.layers[0].type = SoundLayerType::Noise;
    recipe.layers[0].duration = 0.1f;
    std::vector<float> a = Synthesize(recipe, 44100), b = Synthesize(recipe, 44100);
    // Exact equality is meant: the noise depends on the recipe and its seed, not on a generator
    // shared between calls.
    EXPECT_EQ(a, b);
    recipe.layers[0].seed = 2;
    EXPECT_NE(Synthesize(recipe, 44100), a);
}

TEST_F(AudioClipTest, BadRecipesNameTheFileThePathAndTheProblem) {
    struct Case {
        const char* json;
        const char* path;
        const char* message;
    };
    // An empty path means the fault concerns the whole document and not one field. The limit of
    // 22050 Hz is half the 44100 Hz sample rate, the highest frequency such samples can carry.
    const Case cases[] = {
        {R"({ "volume": 1 })", "", "needs \"layers\" to synthesise or a \"wav\" file"},
        {R"({ "wav": "sounds/a.wav", "layers": [ { "duration": 1 } ] })", "", "not both"},
        {R"({ "layers": [ { "waveform": "sawtooth", "duration": 1 } ] })", "layers[0].waveform",
         "unknown value \"sawtooth\" (expected one of sine, square, saw, triangle)"},
        {R"({ "layers": [ { "duration": 1, "frequency": 0 } ] })", "layers[0].frequency",
         "above 0 and at most 22050 Hz"},
        {R"({ "layers": [ { "duration": 1, "envelope": { "sustain": 2 } } ] })", "layers[0].envelope.sustain",
         "from 0 to 1, found 2"},
        {R"({ "layers": [ { "duration": -1 } ] })", "layers[0].duration", "zero or more, found -1"},
        {R"({ "layers": [ { "volume": 1 } ] })", "layers[0].duration", "needs the sound's own \"duration\""},
        {R"({ "layers": [ { "duration": 1, "pitch": 2 } ] })", "layers[0].pitch", "unknown field \"pitch\""},
        {R"({ "layers": [ { "duration": "long" } ] })", "layers[0].duration", "expected a number"},
        {R"({ "duration": 40, "layers": [ { "type": "noise" } ] })", "duration", "at most 30 s"},
        {R"([1, 2])", "", "expected a sound as a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Loaded bad = LoadSound(content, "bad", c.json);
        EXPECT_FALSE(bad.clip);
        // Must stop the test when it fails, as the lines below read errors[0]. Only the first
        // error is compared: file and path exactly, the message in part.
        ASSERT_FALSE(bad.errors.empty());
        EXPECT_EQ(bad.errors[0].file, "sounds/bad.json");
        EXPECT_EQ(bad.errors[0].jsonPath, c.path);
        EXPECT_THAT(bad.errors[0].message, HasSubstr(c.message));
    }
}

// Builds a two-channel file from left and right samples in turn, so it needs an even count. The
// encoder is given silence of the same total length, which makes the data size right. Then the
// header fields that depend on channels are patched: the count at 22, bytes per second at 28 and
// bytes per frame at 32. At 48000 Hz the rate is 48000 x 4 = 192000.
std::string StereoWav(const std::vector<int16_t>& interleaved, int frequency) {
    std::vector<float> asMono(interleaved.size());
    std::string bytes = EncodeWav(asMono, frequency);  // same layout, patched to two channels
    bytes[22] = 2;
    uint32_t byteRate = static_cast<uint32_t>(frequency) * 4;
    for (int i = 0; i < 4; ++i) bytes[28 + i] = static_cast<char>((byteRate >> (8 * i)) & 0xFF);
    bytes[32] = 4;
    for (size_t i = 0; i < interleaved.size(); ++i) {
        // WAV samples are little-endian, low byte first. -32768 becomes the bytes 00 80.
        bytes[44 + 2 * i] = static_cast<char>(interleaved[i] & 0xFF);
        bytes[45 + 2 * i] = static_cast<char>((interleaved[i] >> 8) & 0xFF);
    }
    return bytes;
}

TEST_F(AudioClipTest, WavFilesRoundTripAndStereoIsMixedDown) {
    std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f, 1.5f};
    std::string why;
    auto mono = DecodeWav(EncodeWav(samples, 22050), why);
    ASSERT_TRUE(mono) << why;
    EXPECT_EQ(mono->frequency, 22050);
    EXPECT_EQ(mono->channels, 1);
    ASSERT_EQ(mono->samples.size(), samples.size());
    // 1.5 is out of range and must come back as 1.0. The tolerance is two steps of a 16-bit
    // sample.
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_NEAR(mono->samples[i], std::clamp(samples[i], -1.0f, 1.0f), 1.0f / 16384);

    // Each pair is averaged into one sample: 16384 and 0 are 0.5 and 0, giving 0.25; two of -32768
    // give -1; 8192 and 24576 are 0.25 and 0.75, giving 0.5.
    auto stereo = DecodeWav(StereoWav({16384, 0, -32768, -32768, 8192, 24576}, 48000), why);
    ASSERT_TRUE(stereo) << why;
    EXPECT_EQ(stereo->channels, 2);
    EXPECT_THAT(stereo->samples, ::testing::ElementsAre(0.25f, -1.0f, 0.5f));

    content.Write("sounds/beep.wav", EncodeWav(samples, 22050));
    Loaded beep = LoadSound(content, "beep", R"({ "wav": "sounds/beep.wav", "volume": 0.5 })");
    ASSERT_TRUE(beep.clip) << beep.errors[0].ToString();
    EXPECT_EQ(beep.clip->frequency(), 22050);
    // Sample 3 is 1.0 in the file, and the recipe's volume of 0.5 halves it.
    EXPECT_NEAR(beep.clip->samples()[3], 0.5f, 1e-4f);
}

TEST_F(AudioClipTest, BrokenWavFilesAreReportedWithTheirNameAndWhy) {
    std::string good = EncodeWav(std::vector<float>(100, 0.1f), 44100);
    std::string eightBit = good;
    // Byte 34 of the header holds the bits per sample, and byte 22, patched below, the number of
    // channels.
    eightBit[34] = 8;
    std::string sixChannels = good;
    sixChannels[22] = 6;
    struct Case {
        std::string bytes;
        const char* message;
    };
    // The cuts follow the layout. 100 samples make 200 bytes of data after a 44-byte header, so
    // keeping 100 bytes leaves 56 of them. 12 bytes end right after the RIFF/WAVE header, and 36
    // right after the "fmt " chunk.
    const Case cases[] = {
        {"this is not audio", "bad WAV file \"sounds/broken.wav\": not a WAV file (no RIFF/WAVE header)"},
        {good.substr(0, 100), "the \"data\" chunk is cut short (56 of 200 bytes)"},
        {good.substr(0, 12), "no \"fmt \" chunk"},
        {good.substr(0, 36), "no \"data\" chunk"},
        {eightBit, "only 16-bit PCM is supported, found format 1 with 8 bits per sample"},
        {sixChannels, "only mono or stereo is supported, found 6 channels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        content.Write("sounds/broken.wav", c.bytes);
        Loaded bad = LoadSound(content, "broken", R"({ "wav": "sounds/broken.wav" })");
        EXPECT_FALSE(bad.clip);
        ASSERT_EQ(bad.errors.size(), 1u);
        // The error belongs to the JSON that refers to the WAV file, at its "wav" field, while the
        // message names the WAV file itself.
        EXPECT_EQ(bad.errors[0].file, "sounds/broken.json");
        EXPECT_EQ(bad.errors[0].jsonPath, "wav");
        EXPECT_THAT(bad.errors[0].message, HasSubstr("\"sounds/broken.wav\""));
        EXPECT_THAT(bad.errors[0].message, HasSubstr(c.message));
    }
    Loaded missing = LoadSound(content, "missing", R"({ "wav": "sounds/none.wav" })");
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_EQ(missing.errors[0].message, "cannot read the WAV file \"sounds/none.wav\"");
    // A path out of the folder must be refused for where it leads, not reported as a file that
    // cannot be read.
    Loaded escaping = LoadSound(content, "escaping", R"({ "wav": "../secret.wav" })");
    ASSERT_EQ(escaping.errors.size(), 1u);
    EXPECT_THAT(escaping.errors[0].message, HasSubstr("leaves the content folder"));
}

}  // namespace
}  // namespace platform::audiotest

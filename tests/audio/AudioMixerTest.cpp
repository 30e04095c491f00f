/*
 * Checks how the mixer turns decibels into linear gain, how its groups are found and set, and how
 * project settings replace the groups of the shared mixer. The conversion and the group test need
 * no content: one runs from a table, the other on a mixer of its own. The settings tests write a
 * project.json, load it and then look at AudioMixer::Main(), where the result lands. A bad
 * document shows up in the returned errors and leaves the shared mixer as it was.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AudioFixture.h"
#include "platform/content/ProjectSettings.h"

namespace platform::audiotest {
namespace {

using ::testing::HasSubstr;

struct DecibelCase {
    float decibels;
    float gain;
};

class DecibelsToGain : public ::testing::TestWithParam<DecibelCase> {};

// The tolerance is relative, a ten-thousandth of the expected gain, so small gains are held as
// tightly as large ones. For a gain of 0 it shrinks to nothing and the result must be exactly 0.
TEST_P(DecibelsToGain, FollowsTwentyLogTenAndGoesSilentAtMinusEighty) {
    EXPECT_NEAR(AudioMixer::DecibelsToGain(GetParam().decibels), GetParam().gain, GetParam().gain * 1e-4f);
}

// The rows at -79.9 and -80 dB straddle the cutoff: the first still follows 10^(-79.9 / 20) =
// 1.0116e-4, while the second is 0 and not the 1e-4 the formula would give.
INSTANTIATE_TEST_SUITE_P(Table, DecibelsToGain,
                         ::testing::Values(DecibelCase{0.0f, 1.0f}, DecibelCase{-60.0f, 0.001f},
                                           DecibelCase{-20.0f, 0.1f}, DecibelCase{-6.0206f, 0.5f},
                                           DecibelCase{6.0206f, 2.0f}, DecibelCase{-79.9f, 1.0116e-4f},
                                           DecibelCase{-80.0f, 0.0f}, DecibelCase{-144.0f, 0.0f}));

TEST(AudioMixer, ExposedParametersAreSetAndReadInDecibelsPerGroup) {
    Debug::Clear();
    AudioMixer mixer;
    ASSERT_EQ(mixer.FindGroup("Music"), 0);
    ASSERT_EQ(mixer.FindGroup("SFX"), 1);
    EXPECT_EQ(mixer.FindGroup("Voice"), -1);

    EXPECT_TRUE(mixer.SetFloat("Music", -60.0f));
    float db = 1.0f;
    EXPECT_TRUE(mixer.GetFloat("Music", db));
    EXPECT_EQ(db, -60.0f);
    EXPECT_NEAR(mixer.GroupGain(0), 0.001f, 1e-7f);
    EXPECT_EQ(mixer.GroupGain(1), 1.0f) << "the other group keeps its level";
    // -1 is what FindGroup returned above for an unknown name, so that result may go straight into
    // GroupGain.
    EXPECT_EQ(mixer.GroupGain(-1), 1.0f) << "no group plays at full level";

    EXPECT_FALSE(mixer.SetFloat("MusicVolume", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("MusicVolume", db));
    EXPECT_EQ(db, -60.0f) << "a failed read leaves the value alone";
    EXPECT_TRUE(Debug::Contains("no exposed parameter \"MusicVolume\""));
}

class MixerSettingsTest : public AudioSceneTest {
protected:
    // Returns the errors for the test to judge. Each call writes the same project.json, so one
    // test can load several documents in turn.
    ContentErrors Load(const std::string& projectJson) {
        content.Write("project.json", projectJson);
        ContentErrors errors;
        ProjectSettings::Load(content.dir(), errors);
        return errors;
    }
    TempContent content;
};

TEST_F(MixerSettingsTest, ProjectSettingsNameTheGroupsTheirParametersAndStartingLevels) {
    ContentErrors errors = Load(R"({ "mixer": { "groups": [
        { "name": "Music", "parameter": "MusicVol", "volume": -10 },
        { "name": "SFX", "parameter": "SFXVol" },
        { "name": "Voice" } ] } })");
    ASSERT_TRUE(errors.empty()) << errors[0].ToString();
    AudioMixer& mixer = *AudioMixer::Main();
    ASSERT_EQ(mixer.groups().size(), 3u);
    float db = 0;
    EXPECT_TRUE(mixer.GetFloat("MusicVol", db));
    EXPECT_EQ(db, -10.0f);
    EXPECT_TRUE(mixer.GetFloat("Voice", db)) << "a group without a parameter name exposes its own name";
    // Naming a parameter takes the place of the group's own name, so "Music" no longer works once
    // "MusicVol" is exposed.
    EXPECT_FALSE(mixer.GetFloat("Music", db));
    EXPECT_TRUE(mixer.SetFloat("SFXVol", -80.0f));
    EXPECT_EQ(mixer.GroupGain(1), 0.0f);
}

TEST_F(MixerSettingsTest, BadGroupsAreReportedWithTheirPathAndKeepTheOldMixer) {
    struct Case {
        const char* json;
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {R"({ "mixer": [] })", "mixer", "expected { \"groups\""},
        {R"({ "mixer": { "groups": [ { "parameter": "X" } ] } })", "mixer.groups[0]", "needs a \"name\""},
        {R"({ "mixer": { "groups": [ { "name": "Music", "volume": "loud" } ] } })", "mixer.groups[0].volume",
         "decibels"},
        {R"({ "mixer": { "groups": [ { "name": "Music", "gain": 1 } ] } })", "mixer.groups[0].gain", "unknown field"},
        {R"({ "mixer": { "groups": [ { "name": "A" }, { "name": "A", "parameter": "B" } ] } })", "mixer.groups[1]",
         "two groups are named \"A\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        ContentErrors errors = Load(c.json);
        // Stops here on a wrong count, since the lines below read errors[0].
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, "project.json");
        EXPECT_EQ(errors[0].jsonPath, c.path);
        EXPECT_THAT(errors[0].message, HasSubstr(c.message));
        // In the duplicate case the first group "A" is valid by itself, so a load that applied
        // groups as it read them would show up here.
        EXPECT_EQ(AudioMixer::Main()->GroupNames(), "Music, SFX");
    }
}

}  // namespace
}  // namespace platform::audiotest

// Every sound the game ships synthesises cleanly: heard, not clipped, and the season loops join
// without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/content/AssetLibrary.h"

namespace platform {
namespace {

// Content names ("combat/rifle_shot") of every recipe under content/sounds.
std::vector<std::string> ShippedSounds(const std::string& folder = "") {
    // Walking the folder throws if it does not exist.
    std::filesystem::path root = std::filesystem::path(ROADHOLD_CONTENT_DIR) / "sounds";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.path().extension() == ".json") {
            // generic_string keeps forward slashes on every platform, which the folder prefix and
            // TestName both rely on.
            std::string name = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. An empty folder matches every name.
            if (name.rfind(folder, 0) == 0) names.push_back(name);
        }
    // Directory order is unspecified, and sorting keeps the order of the tests stable.
    std::sort(names.begin(), names.end());
    return names;
}

class ContentSoundsTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { RegisterAudioModule(); }

    // Null when loading fails or yields another kind of asset; what the loader complained of is
    // added to problems, a line each.
    std::shared_ptr<AudioClip> Load(std::string& problems) {
        AssetLibrary library(ROADHOLD_CONTENT_DIR);
        auto asset =
            library.Load("sound", GetParam(), [&](const std::string& f, const std::string& p, const std::string& m) {
                problems += f + " " + p + ": " + m + "\n";
            });
        return std::dynamic_pointer_cast<AudioClip>(asset);
    }
};

TEST_P(ContentSoundsTest, IsHeardWithoutClipping) {
    std::string problems;
    auto clip = Load(problems);
    ASSERT_TRUE(clip) << problems;
    EXPECT_EQ(problems, "");
    // Starting from 0 makes a clip without samples fail the lower bound.
    float peak = 0;
    for (float v : clip->samples()) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.05f) << "too quiet to hear";
    EXPECT_LT(peak, 0.98f) << "the layers add up past full scale";
}

// A suite of its own, so that its test runs on the music alone while sharing Load.
class MusicLoopTest : public ContentSoundsTest {};

TEST_P(MusicLoopTest, IsLongAndJoinsWithoutAClick) {
    std::string problems;
    auto clip = Load(problems);
    ASSERT_TRUE(clip) << problems;
    EXPECT_GE(clip->length(), 6.0f);
    const std::vector<float>& s = clip->samples();
    ASSERT_FALSE(s.empty());
    // With both ends under 0.05, the jump from the last sample to the first stays under 0.1.
    EXPECT_LT(std::fabs(s.front()), 0.05f);
    EXPECT_LT(std::fabs(s.back()), 0.05f);
}

// GoogleTest allows only letters, digits and underscores in these names, and they must be unique:
// "a/b" and "a_b" would collide.
std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ContentSoundsTest, ::testing::ValuesIn(ShippedSounds()), TestName);
INSTANTIATE_TEST_SUITE_P(Shipped, MusicLoopTest, ::testing::ValuesIn(ShippedSounds("music/")), TestName);

}  // namespace
}  // namespace platform

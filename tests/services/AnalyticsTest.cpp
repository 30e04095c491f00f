/*
 * Puts different sinks behind the static Analytics front and checks what reaches them: a sink that
 * appends JSON lines to a file, one that records events in memory, and none at all. The installed
 * sink and the Debug log are shared by the whole process, so the fixture clears the log before a
 * test and removes the sink after it. The appending test hands its sink a clock function, which
 * makes the written times predictable.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "TempFolder.h"
#include "platform/runtime/Debug.h"
#include "platform/services/Analytics.h"
#include "platform/services/JsonLinesAnalytics.h"
#include "platform/services/RecordingAnalytics.h"

namespace platform {
namespace {

using nlohmann::json;
using std::chrono::milliseconds;
using std::chrono::system_clock;

// getline drops the newline and adds no empty entry after a final one, so three events give three
// lines. A newline written raw inside a name would split its event and raise the count.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::Clear(); }
    // A sink may hold a clock that captures the fixture, so it has to go before the fixture is
    // destroyed.
    void TearDown() override { Analytics::Install(nullptr); }
    testing::TempFolder folder;
    system_clock::time_point at = system_clock::time_point(milliseconds(1717243445250));  // 2024-06-01T12:04:05.250Z
};

TEST_F(AnalyticsTest, FileSinkAppendsOneJsonObjectPerEvent) {
    std::string dataFolder = folder / "data";
    Analytics::Install(std::make_unique<JsonLinesAnalytics>(dataFolder, [this] { return at; }));
    Analytics::LevelStarted("7");
    Analytics::LevelFinished(true, 0, "7");
    // A later run appends to the same file.
    Analytics::Install(std::make_unique<JsonLinesAnalytics>(dataFolder, [this] { return at + milliseconds(1); }));
    // The quotes and the newline must be escaped to keep the event on one line. The second sink's
    // clock runs 1 ms ahead, so the time ending in .251 proves which sink wrote it.
    Analytics::LevelFinished(false, 120, "say \"hi\"\nbye");

    std::vector<std::string> lines = Lines(testing::ReadFile(dataFolder + "/analytics.jsonl"));
    ASSERT_EQ(lines.size(), 3u);
    // Compares parsed objects, so the order of the keys in the file doesn't matter.
    EXPECT_EQ(json::parse(lines[0]),
              (json{{"event", "levelStarted"}, {"name", "7"}, {"time", "2024-06-01T12:04:05.250Z"}}));
    EXPECT_EQ(json::parse(lines[1]), (json{{"event", "levelFinished"},
                                           {"success", true},
                                           {"score", 0},
                                           {"name", "7"},
                                           {"time", "2024-06-01T12:04:05.250Z"}}));
    EXPECT_EQ(json::parse(lines[2]), (json{{"event", "levelFinished"},
                                           {"success", false},
                                           {"score", 120},
                                           {"name", "say \"hi\"\nbye"},
                                           {"time", "2024-06-01T12:04:05.251Z"}}));
    EXPECT_TRUE(Debug::lines().empty());
}

TEST(AnalyticsTimestamp, IsUtcIsoWithMilliseconds) {
    auto t = [](long long ms) { return JsonLinesAnalytics::Timestamp(system_clock::time_point(milliseconds(ms))); };
    EXPECT_EQ(t(0), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(t(951782400999), "2000-02-29T00:00:00.999Z");
    // Times before 1970 must round down. Cutting toward zero would give second 0 with -1 ms
    // instead of 23:59:59 with 999 ms.
    EXPECT_EQ(t(-1), "1969-12-31T23:59:59.999Z");
}

TEST_F(AnalyticsTest, UnwritableFileIsLoggedOnceAndTheGameGoesOn) {
    std::string notAFolder = folder / "file";
    // A plain file stands where the sink expects a folder, so nothing can be opened beneath it.
    // Unlike missing permissions, this also fails for a root user.
    testing::WriteFile(notAFolder, "x");
    Analytics::Install(std::make_unique<JsonLinesAnalytics>(notAFolder));
    Analytics::LevelStarted("1");
    Analytics::LevelStarted("2");
    // Two events were sent, but the second failure adds no further warning.
    ASSERT_EQ(Debug::lines().size(), 1u);
    EXPECT_EQ(Debug::lines()[0].level, Debug::Level::Warning);
    EXPECT_THAT(Debug::lines()[0].text, ::testing::HasSubstr(notAFolder));
}

TEST_F(AnalyticsTest, FrontForwardsToTheInstalledSinkAndIsSilentWithoutOne) {
    Analytics::LevelStarted("ignored");  // no sink: nothing happens
    EXPECT_EQ(Analytics::sink(), nullptr);

    auto recorder = std::make_unique<RecordingAnalytics>();
    // Taken before the move hands ownership to Analytics. It is read only while the recorder is
    // still installed.
    RecordingAnalytics& rec = *recorder;
    Analytics::Install(std::move(recorder));
    Analytics::LevelStarted("3");
    Analytics::LevelFinished(false, 0, "3");
    Analytics::LevelFinished(true, 0, "3");
    EXPECT_EQ(rec.events, (std::vector<RecordingAnalytics::Event>{RecordingAnalytics::Started("3"),
                                                                  RecordingAnalytics::Finished(false, 0, "3"),
                                                                  RecordingAnalytics::Finished(true, 0, "3")}));
    Analytics::Install(nullptr);
    Analytics::LevelStarted("4");
    EXPECT_EQ(Analytics::sink(), nullptr);
}

}  // namespace
}  // namespace platform

// roadhold --format-level: every named file in the level writer's layout; a file that is not JSON
// is named with the reader's words and left as it was, and the others are still rewritten.
#include <gtest/gtest.h>

#include <string>

#include "app/GameRun.h"
#include "services/TempFolder.h"

namespace {

using platform::testing::ReadFile;
using platform::testing::WriteFile;

TEST(FormatLevel, RewritesEachFileAndNamesTheOneThatIsNotJson) {
    platform::testing::TempFolder folder;
    const std::string loose = folder / "1.json", broken = folder / "2.json", tidy = folder / "3.json";
    WriteFile(loose, R"({"waves":[{"road":1,"enemy":"tank","count":2}],"palette":"summer"})");
    WriteFile(broken, "{\"palette\": \"summer\",,}");
    const std::string laidOut = "{\n  \"palette\": \"summer\",\n  \"firstCoins\": 5\n}\n";
    WriteFile(tidy, laidOut);

    GameRun r = RunGame("--format-level " + loose + " " + broken + " " + tidy + " " + folder / "missing.json");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(ReadFile(loose),
              "{\n  \"palette\": \"summer\",\n  \"waves\": [{\"enemy\": \"tank\", \"count\": 2, \"road\": 1}]\n}\n");
    EXPECT_EQ(ReadFile(broken), "{\"palette\": \"summer\",,}");
    EXPECT_EQ(ReadFile(tidy), laidOut);
    EXPECT_NE(r.output.find(broken + ": line 1, column 22: syntax error while parsing object key"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find(folder / "missing.json"), std::string::npos) << r.output;
}

TEST(FormatLevel, NeedsAFile) {
    GameRun r = RunGame("--format-level");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--format-level needs the level files to rewrite"), std::string::npos) << r.output;
}

}  // namespace

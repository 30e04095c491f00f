/*
 * Checks Prefs, the static front for saved integers, over a store in memory and one on disk.
 * Installing a store loads its values; reads and writes then touch only memory, and Save hands the
 * values to the store. The memory store shows what was saved and how often, while the file store
 * is judged by what it leaves in a temporary folder. Many tests put a damaged, oversized or
 * special file in place first, then check that it is kept aside and play goes on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "platform/runtime/Debug.h"
#include "platform/services/FilePrefsStore.h"
#include "platform/services/MemoryPrefsStore.h"
#include "platform/services/Prefs.h"

namespace platform {
namespace {

using ::testing::HasSubstr;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::Clear(); }
    // Prefs is static, so the store would otherwise carry over into the next test. GoogleTest
    // destroys the fixture after TearDown, so the folder still exists while the store goes.
    void TearDown() override { Prefs::Install(nullptr); }

    // Ownership passes to Prefs. The reference is taken before the move, which empties the pointer
    // but leaves the object in place; it ends with the next Install.
    MemoryPrefsStore& InstallMemory(PrefsValues saved = {}) {
        auto store = std::make_unique<MemoryPrefsStore>(std::move(saved));
        MemoryPrefsStore& ref = *store;
        Prefs::Install(std::move(store));
        return ref;
    }
    void InstallFile() { Prefs::Install(std::make_unique<FilePrefsStore>(folder.path())); }
    // Sorted, because a directory iterator promises no order. Stray files are listed too, so exact
    // comparisons catch leftovers.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder.path())) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder folder;
};

// Both ends of the int range with their neighbours, and keys that JSON must escape or carry
// unchanged: empty, with quotes and a line break, and non-ASCII.
const PrefsValues kExtremes = {
    {"currentLevel", 31},
    {"min", INT_MIN},
    {"minPlusOne", INT_MIN + 1},
    {"max", INT_MAX},
    {"maxMinusOne", INT_MAX - 1},
    {"minusOne", -1},
    {"zero", 0},
    {"", 7},
    {"with \"quotes\" and\nnewline", -42},
    {"caf\xc3\xa9 / slots0", 5},
};

TEST_F(PrefsTest, AbsentKeysReadZeroOrTheDefaultAndWritesShowAtOnce) {
    MemoryPrefsStore& store = InstallMemory();
    EXPECT_EQ(Prefs::GetInt("moneyCount"), 0);
    EXPECT_EQ(Prefs::GetInt("moneyCount", 100), 100);
    EXPECT_FALSE(Prefs::HasKey("moneyCount"));

    Prefs::SetInt("moneyCount", 250);
    Prefs::SetInt("slots3", -1);
    EXPECT_TRUE(Prefs::HasKey("moneyCount"));
    EXPECT_EQ(Prefs::GetInt("moneyCount", 100), 250);
    EXPECT_EQ(Prefs::GetInt("slots3"), -1);
    EXPECT_TRUE(store.saved().empty()) << "writes become durable only with Save";

    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(store.saved(), (PrefsValues{{"moneyCount", 250}, {"slots3", -1}}));
    EXPECT_EQ(store.saveCount(), 1);

    // Deletions, like writes, touch only memory: with no Save after them, the store still holds
    // both entries. Deleting an absent key does nothing.
    Prefs::DeleteKey("moneyCount");
    Prefs::DeleteKey("neverWritten");
    EXPECT_FALSE(Prefs::HasKey("moneyCount"));
    EXPECT_EQ(Prefs::GetInt("moneyCount"), 0);
    Prefs::DeleteAll();
    EXPECT_TRUE(Prefs::values().empty());
    EXPECT_EQ(store.saved().size(), 2u);
}

// Batches nest. The end of the inner one must not write; the end of the outer one answers both
// requests with a single save that holds both values.
TEST_F(PrefsTest, SavesInsideABatchBecomeOneSaveWhenTheOutermostEnds) {
    MemoryPrefsStore& store = InstallMemory();
    {
        Prefs::Batch outer;
        Prefs::SetInt("currentLevel", 4);
        // True here means only that the request was accepted, since the store has seen no save
        // yet.
        EXPECT_TRUE(Prefs::Save());
        {
            Prefs::Batch inner;
            Prefs::SetInt("moneyCount", 28);
            Prefs::Save();
        }
        EXPECT_EQ(store.saveCount(), 0) << "held back while the outer batch lives";
        EXPECT_EQ(Prefs::GetInt("moneyCount"), 28) << "writes still show at once";
    }
    EXPECT_EQ(store.saveCount(), 1);
    EXPECT_EQ(store.saved(), (PrefsValues{{"currentLevel", 4}, {"moneyCount", 28}}));
    { Prefs::Batch nothingAsked; }
    EXPECT_EQ(store.saveCount(), 1) << "a batch with no save asked for saves nothing";
}

TEST_F(PrefsTest, InstallReadsWhatTheStoreKept) {
    InstallMemory({{"MusicState", 0}});
    EXPECT_TRUE(Prefs::HasKey("MusicState"));
    // A stored 0 must win over the default of 1: the key's presence decides, not its value.
    EXPECT_EQ(Prefs::GetInt("MusicState", 1), 0);
    EXPECT_EQ(Prefs::loadProblem(), "");
}

TEST_F(PrefsTest, FileStoreRoundTripsEveryValueAcrossStoreInstances) {
    InstallFile();
    EXPECT_TRUE(Prefs::values().empty());
    EXPECT_EQ(Prefs::loadProblem(), "") << "a missing file is a fresh start";
    for (const auto& [key, value] : kExtremes) Prefs::SetInt(key, value);
    ASSERT_TRUE(Prefs::Save());

    InstallFile();
    EXPECT_EQ(Prefs::loadProblem(), "");
    EXPECT_EQ(Prefs::values(), kExtremes);
    EXPECT_EQ(Prefs::GetInt("min"), INT_MIN);
    EXPECT_EQ(Prefs::GetInt("max"), INT_MAX);

    // The file is plain JSON a person can read, and the save left no temporary file behind.
    auto doc = nlohmann::json::parse(ReadFile(folder / "prefs.json"));
    EXPECT_EQ(doc["max"], INT_MAX);
    EXPECT_EQ(doc["min"], INT_MIN);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsTest, FileStoreCreatesItsFolderAndDeletionsPersist) {
    std::string nested = folder / "a/b/roadhold";
    Prefs::Install(std::make_unique<FilePrefsStore>(nested));
    Prefs::SetInt("keep", 1);
    Prefs::SetInt("drop", 2);
    ASSERT_TRUE(Prefs::Save());
    // The second save must replace the file's contents; merging into the old file would bring the
    // dropped key back at the reload.
    Prefs::DeleteKey("drop");
    ASSERT_TRUE(Prefs::Save());

    Prefs::Install(std::make_unique<FilePrefsStore>(nested));
    EXPECT_EQ(Prefs::values(), (PrefsValues{{"keep", 1}}));
}

struct BrokenFile {
    std::string name, content, reason;
};
// GoogleTest prints parameters through this operator; without it a failure would show the struct's
// raw bytes.
std::ostream& operator<<(std::ostream& os, const BrokenFile& b) { return os << b.name; }

class BrokenPrefsFile : public PrefsTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenPrefsFile, IsKeptAsideReportedAndNeverOverwritten) {
    const std::string path = folder / "prefs.json";
    WriteFile(path, GetParam().content);

    InstallFile();
    EXPECT_TRUE(Prefs::values().empty());
    const std::string& problem = Prefs::loadProblem();
    EXPECT_THAT(problem, HasSubstr(path));
    EXPECT_THAT(problem, HasSubstr(GetParam().reason));

    std::vector<std::string> entries = FolderEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_THAT(entries[0], ::testing::StartsWith("prefs.json.broken-"));
    EXPECT_THAT(problem, HasSubstr(folder / entries[0]));
    EXPECT_EQ(ReadFile(folder / entries[0]), GetParam().content);

    // Playing on saves fresh progress beside the kept file.
    Prefs::SetInt("currentLevel", 1);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(ReadFile(folder / entries[0]), GetParam().content);
    InstallFile();
    EXPECT_EQ(Prefs::loadProblem(), "");
    EXPECT_EQ(Prefs::values(), (PrefsValues{{"currentLevel", 1}}));
}

INSTANTIATE_TEST_SUITE_P(
    Contents, BrokenPrefsFile,
    ::testing::Values(
        BrokenFile{"Empty", "", "unexpected end of input"},
        BrokenFile{"Truncated", "{\n  \"currentLevel\": 4,\n  \"money", "line 3, column 9: syntax error"},
        BrokenFile{"Garbage", std::string("\x00\x01\xff\xfe", 4), "line 1, column 1: syntax error"},
        BrokenFile{"DeeplyNested", "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
                   "line 1, column 134: nested deeper than 128 levels"},
        BrokenFile{"HugeNumber", "{\n\"moneyCount\": 1e400}", "line 2, column 19: number overflow"},
        BrokenFile{"NestedValue", "{\"moneyCount\": {\"a\": [[1]]}}", "holds an object, not a whole number"},
        BrokenFile{"NotAnObject", "[1, 2, 3]", "array, not an object"},
        BrokenFile{"Fraction", "{\"moneyCount\": 1.5}", "\"moneyCount\" holds 1.5, not a whole number"},
        BrokenFile{"Text", "{\"moneyCount\": \"lots\"}", "not a whole number"},
        BrokenFile{"TooLarge", "{\"moneyCount\": 2147483648}", "outside the 32-bit range"},
        BrokenFile{"TooSmall", "{\"moneyCount\": -2147483649}", "outside the 32-bit range"},
        BrokenFile{"OverOneMiB", "{\"moneyCount\": 5" + std::string(1u << 20, ' ') + "}", "larger than 1024 KiB"}),
    [](const auto& info) { return info.param.name; });

// A link to a device or a named pipe in the file's place would be read without end or block the
// start; either is moved aside unread, as it is, and the game starts fresh.
TEST_F(PrefsTest, SpecialFileInPlaceOfTheProgressIsMovedAsideUnread) {
    const std::string path = folder / "prefs.json";
    for (const std::string kind : {"device link", "named pipe"}) {
        if (kind == "device link")
            ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
        else
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        InstallFile();
        EXPECT_TRUE(Prefs::values().empty()) << kind;
        EXPECT_THAT(Prefs::loadProblem(), HasSubstr("not a regular file")) << kind;
        // symlink_status looks at the entry itself; a plain exists would follow a link and answer
        // for its target.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path))) << kind;
        for (const auto& e : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove(e.path());
    }
}

TEST_F(PrefsTest, KeysBeyondTheBoundOfOthersAreKeptAsideOnceAndTheGamesKeysAlwaysStay) {
    const std::string path = folder / "prefs.json";
    // Two keys the game knows, then 40 more unknown ones than the bound allows. zzGame sorts after
    // all of those, so simply keeping the first keys in order would lose it.
    nlohmann::json doc{{"currentLevel", 7}, {"zzGame", 3}};
    for (size_t i = 0; i < FilePrefsStore::kMaxOtherKeys + 40; ++i) doc["other" + std::to_string(1000 + i)] = 1;
    const std::string written = doc.dump();
    WriteFile(path, written);
    auto gameKey = [](std::string_view k) { return k == "currentLevel" || k == "zzGame"; };
    Prefs::Install(std::make_unique<FilePrefsStore>(folder.path(), gameKey));

    EXPECT_THAT(Prefs::loadProblem(), HasSubstr(std::to_string(FilePrefsStore::kMaxOtherKeys + 40) + " keys"));
    EXPECT_EQ(Prefs::values().size(), FilePrefsStore::kMaxOtherKeys + 2);
    EXPECT_EQ(Prefs::GetInt("currentLevel"), 7);
    EXPECT_EQ(Prefs::GetInt("zzGame"), 3);
    std::vector<std::string> entries = FolderEntries();
    ASSERT_EQ(entries.size(), 2u);
    // prefs.json is a prefix of the kept copy's name and sorts before it, so entry 1 is the copy,
    // surplus keys included.
    EXPECT_THAT(entries[1], ::testing::StartsWith("prefs.json.keys-"));
    EXPECT_EQ(ReadFile(folder / entries[1]), written);
    // The trimmed progress is on the disk already: a copy killed now loses nothing the game uses.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(path)).size(), FilePrefsStore::kMaxOtherKeys + 2);

    Prefs::Install(std::make_unique<FilePrefsStore>(folder.path(), gameKey));
    EXPECT_EQ(Prefs::loadProblem(), "");
    EXPECT_EQ(FolderEntries().size(), 2u);
}

TEST_F(PrefsTest, ASecondBrokenFileDoesNotReplaceTheFirstKeptOne) {
    WriteFile(folder / "prefs.json", "first");
    InstallFile();
    WriteFile(folder / "prefs.json", "second");
    InstallFile();
    std::vector<std::string> entries = FolderEntries();
    ASSERT_EQ(entries.size(), 2u);
    // Nothing here relies on the kept names sorting by age, so the contents are sorted before they
    // are compared.
    std::vector<std::string> contents{ReadFile(folder / entries[0]), ReadFile(folder / entries[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST_F(PrefsTest, BrokenFileThatCannotBeMovedAsideIsLeftAloneAndSavesRefused) {
    if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind root";
    const std::string path = folder / "prefs.json";
    WriteFile(path, "{oops");
    // Read and execute rights still let the store open the file, but renaming it needs write
    // permission on the folder, so the move fails.
    std::filesystem::permissions(folder.path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    InstallFile();
    EXPECT_THAT(Prefs::loadProblem(), HasSubstr("could not be moved"));
    Prefs::SetInt("currentLevel", 1);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(ReadFile(path), "{oops");
}

TEST_F(PrefsTest, ASecondCopyOnTheSameFolderIsRefusedUntilTheFirstLetsGo) {
    InstallFile();
    Prefs::SetInt("currentLevel", 7);
    ASSERT_TRUE(Prefs::Save());
    // A save that died half-way left its temporary file; the owner clears it.
    WriteFile(folder / "prefs.json.tmp-999-1", "{\"currentLevel\": 2");

    // Used directly, without Prefs, so that two stores compete for one folder. Save must be
    // refused as well as Load: this copy read no values and would overwrite the first one's
    // progress.
    FilePrefsStore second(folder.path());
    PrefsLoad load = second.Load();
    EXPECT_TRUE(load.inUse);
    EXPECT_TRUE(load.values.empty());
    EXPECT_THAT(load.problem, HasSubstr("in use by another copy of the game"));
    EXPECT_THAT(load.problem, HasSubstr(folder.path()));
    EXPECT_THAT(second.Save({{"currentLevel", 1}}), HasSubstr("in use by another copy"));
    EXPECT_EQ(nlohmann::json::parse(ReadFile(folder / "prefs.json"))["currentLevel"], 7);

    // Dropping the installed store frees the folder. The refused one is still alive here, so it
    // must not be holding the folder either.
    Prefs::Install(nullptr);
    FilePrefsStore third(folder.path());
    load = third.Load();
    EXPECT_FALSE(load.inUse);
    EXPECT_EQ(load.problem, "");
    EXPECT_EQ(load.values, (PrefsValues{{"currentLevel", 7}}));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsTest, FailedSaveIsReportedOnceWithTheFolder) {
    // With a plain file where the folder should be, nothing can be created beneath it: loading
    // reports no problem, but saving fails.
    const std::string notAFolder = folder / "file";
    WriteFile(notAFolder, "x");
    Prefs::Install(std::make_unique<FilePrefsStore>(notAFolder));
    EXPECT_EQ(Prefs::loadProblem(), "");
    Prefs::SetInt("a", 1);
    EXPECT_FALSE(Prefs::Save());
    // The repeated failure adds no second line to the log, which SetUp had cleared, so exactly one
    // entry remains.
    EXPECT_FALSE(Prefs::Save());
    ASSERT_EQ(Debug::lines().size(), 1u);
    EXPECT_EQ(Debug::lines()[0].level, Debug::Level::Error);
    EXPECT_THAT(Debug::lines()[0].text, HasSubstr(notAFolder));
    EXPECT_EQ(Prefs::GetInt("a"), 1) << "the values stay in memory";
}

}  // namespace
}  // namespace platform

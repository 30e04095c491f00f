/*
 * Loads deliberately broken content and checks that each mistake is reported with its file, its
 * place in the JSON and a telling message. Each row of a table of cases holds the files to write,
 * what to load and the errors to expect. One test body writes the files to a temporary content
 * folder over a good project file, tries to load them, requires the load to fail, and looks up
 * each expected error among those the database collected. A last test fixes the text form of a
 * single error.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "content/ContentTestSupport.h"
#include "support/SceneFixture.h"

namespace platform {
namespace {

// The good project each case starts from. Its three layers decide what counts as unknown, so
// "Enemies" and "Menus" fail while "Enemy" would pass.
const char* kErrorProject = R"({ "layers": ["Default", "Water", "Enemy"], "scenes": ["scenes/test.json"] })";

// The file and path must match exactly, while the message may be just the telling part. An empty
// jsonPath is a value to match like any other: it is expected where the trouble concerns the file
// as a whole, as with a syntax error or a missing file.
struct Expected {
    std::string file, jsonPath, message;  // the message must contain `message`
};

// The name also becomes the test's name, so it must be unique and use only letters, digits and
// underscores.
struct BrokenCase {
    const char* name;
    const char* load;  // "scenes/test.json", or "prefab:name" to load just that prefab
    std::vector<std::pair<std::string, std::string>> files;  // beside a good project.json unless given
    std::vector<Expected> errors;
};

// Lets the test framework print a case by its name. Without it the struct would be shown as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const BrokenCase& c) { return os << c.name; }

// Pastes the text between the brackets as it stands, so it may hold several objects separated by
// commas. Their order sets the index in the expected path: the second one is objects[1].
std::string SceneWith(const std::string& objects) { return R"({ "name": "Test", "objects": [)" + objects + "] }"; }

class BrokenContent : public SceneFixture, public ::testing::WithParamInterface<BrokenCase> {
protected:
    // The cases use Mover and Linker, which must be known types, or they would stop at "unknown
    // component type" before reaching the mistake they are about.
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterContentTestTypes();
    }
};

TEST_P(BrokenContent, FailsNamingTheFileAndJsonPath) {
    const BrokenCase& c = GetParam();
    TempContent content;
    // Written before the case's own files, so a case that brings its own project.json replaces
    // this one.
    content.Write("project.json", kErrorProject);
    for (const auto& [path, text] : c.files) content.Write(path, text);

    ContentDatabase db(content.dir());
    bool projectOk = db.LoadProject();
    bool built = false;
    std::string load = c.load;
    // A match at position 0 means that the text starts with "prefab:", and substr(7) cuts those
    // seven characters off, so "prefab:loop" loads the prefab "loop". Anything else is a scene
    // path, and it is built only when the project itself loaded.
    if (load.rfind("prefab:", 0) == 0) {
        built = db.Prefab(load.substr(7)) != nullptr;
    } else if (projectOk) {
        built = db.BuildScene(load, scene());
    }
    // A failure at either stage counts as refusal, so a broken project file and a broken scene
    // both satisfy this.
    EXPECT_FALSE(projectOk && built) << "broken content loaded";
    const ContentErrors& errors = db.errors();
    // Each expected error has to be present, in any order, and further errors are allowed. On a
    // miss the whole list is printed, which shows whether the file, the path or the wording was
    // off.
    for (const Expected& want : c.errors) {
        bool found = false;
        for (const ContentError& e : errors)
            found = found || (e.file == want.file && e.jsonPath == want.jsonPath &&
                              e.message.find(want.message) != std::string::npos);
        EXPECT_TRUE(found) << "expected " << want.file << ": " << want.jsonPath << ": ..." << want.message
                           << "...\nbut got\n"
                           << Describe(errors);
    }
    // Covers the errors that no case asked for as well: whatever is reported must at least say
    // which file it came from.
    for (const ContentError& e : errors) EXPECT_FALSE(e.file.empty()) << e.ToString();
}

const std::string kUnknownType = SceneWith(R"({ "name": "A", "components": [{ "type": "Hovercraft" }] })");
// The mistake sits in a child of the second object, so the expected path has to count both levels
// from zero: objects[1].children[0].components[0].sped.
const std::string kUnknownField = SceneWith(R"({ "name": "A" },
    { "name": "B", "children": [{ "name": "C", "components": [{ "type": "Mover", "sped": 3 }] }] })");
const std::string kWrongKind = SceneWith(R"({ "name": "A", "components": [{ "type": "Mover", "speed": "fast" }] })");
const std::string kMissingRef = SceneWith(R"({ "name": "A" },
    { "name": "B", "children": [{ "name": "C", "components": [{ "type": "Linker", "target": "@Nope" }] }] })");
// "A" exists but its only child is "Arm", so the lookup fails at the last step of the path and not
// at the first.
const std::string kMissingChildRef = SceneWith(R"({ "name": "A", "children": [{ "name": "Arm" }] },
    { "name": "B", "components": [{ "type": "Linker", "target": "/A/Leg" }] })");
const std::string kBadJson = "{\n  \"objects\": [\n    { \"name\": \"A\",, }\n  ]\n}\n";
const std::string kUnknownLayer = SceneWith(R"({ "name": "A", "layer": "Enemies" })");

// Errors inside a prefab or a part name that file, with a path counted from its own root and not
// from the scene that uses it. When prefabs contain each other the error lands where the circle
// closes: loading a leads to b, and b asks for a again, so b.json is named. For a bad number or a
// missing comma, the expected column is the last character of the offending token: 1e400 covers
// columns 25 to 29, so 29 is reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContent,
    ::testing::Values(
        BrokenCase{"unknown_component_type",
                   "scenes/test.json",
                   {{"scenes/test.json", kUnknownType}},
                   {{"scenes/test.json", "objects[0].components[0].type", "unknown component type \"Hovercraft\""}}},
        BrokenCase{
            "unknown_field",
            "scenes/test.json",
            {{"scenes/test.json", kUnknownField}},
            {{"scenes/test.json", "objects[1].children[0].components[0].sped", "unknown field \"sped\" of Mover"}}},
        BrokenCase{"wrong_value_kind",
                   "scenes/test.json",
                   {{"scenes/test.json", kWrongKind}},
                   {{"scenes/test.json", "objects[0].components[0].speed", "expected a number, found a string"}}},
        BrokenCase{
            "missing_reference",
            "scenes/test.json",
            {{"scenes/test.json", kMissingRef}},
            {{"scenes/test.json", "objects[1].children[0].components[0].target", "reference \"@Nope\" not found"}}},
        BrokenCase{"missing_absolute_reference",
                   "scenes/test.json",
                   {{"scenes/test.json", kMissingChildRef}},
                   {{"scenes/test.json", "objects[1].components[0].target", "reference \"/A/Leg\" not found"}}},
        BrokenCase{"absolute_reference_in_prefab",
                   "scenes/test.json",
                   {{"prefabs/turret.json",
                     R"({ "name": "Turret", "components": [{ "type": "Linker", "target": "/Game" }] })"},
                    {"scenes/test.json", SceneWith(R"({ "name": "Game" }, { "prefab": "turret" })")}},
                   {{"prefabs/turret.json", "components[0].target", "a prefab cannot refer to \"/Game\""}}},
        BrokenCase{"prefab_contains_itself",
                   "prefab:loop",
                   {{"prefabs/loop.json",
                     R"({ "name": "Loop", "children": [{ "name": "Inner", "children": [{ "prefab": "loop" }] }] })"}},
                   {{"prefabs/loop.json", "children[0].children[0].prefab", "prefab \"loop\" contains itself"}}},
        BrokenCase{"prefabs_contain_each_other",
                   "prefab:a",
                   {{"prefabs/a.json", R"({ "name": "A", "children": [{ "prefab": "b" }] })"},
                    {"prefabs/b.json", R"({ "name": "B", "children": [{ "prefab": "a" }] })"}},
                   {{"prefabs/b.json", "children[0].prefab", "prefab \"a\" contains itself"}}},
        BrokenCase{"prefab_path_escapes_content",
                   "scenes/test.json",
                   {{"scenes/test.json", SceneWith(R"({ "prefab": "../secret" })")}},
                   {{"scenes/test.json", "objects[0].prefab", "prefab name \"../secret\" leaves the content folder"}}},
        BrokenCase{"scene_path_escapes_content",
                   "scenes/test.json",
                   {{"project.json", R"({ "scenes": ["scenes/test.json", "../outside.json"] })"}},
                   {{"project.json", "scenes[1]", "path \"../outside.json\" leaves the content folder"}}},
        BrokenCase{
            "whole_number_beyond_32_bits",
            "scenes/test.json",
            {{"scenes/test.json", SceneWith(R"({ "name": "A", "components": [{ "type": "Mover", "laps": 1e20 }] })")}},
            {{"scenes/test.json", "objects[0].components[0].laps", "1e+20 is outside -2147483648 to 2147483647"}}},
        BrokenCase{"integer_beyond_32_bits",
                   "scenes/test.json",
                   {{"scenes/test.json",
                     SceneWith(R"({ "name": "A", "components": [{ "type": "Mover", "laps": 4294967297 }] })")}},
                   {{"scenes/test.json", "objects[0].components[0].laps", "4294967297 is outside"}}},
        BrokenCase{"float_beyond_float",
                   "scenes/test.json",
                   {{"scenes/test.json",
                     SceneWith(R"({ "name": "A", "components": [{ "type": "Mover", "speed": 1e300 }] })")}},
                   {{"scenes/test.json", "objects[0].components[0].speed", "is too large"}}},
        BrokenCase{"number_beyond_double",
                   "scenes/test.json",
                   {{"scenes/test.json", "{ \"name\": \"Test\",\n  \"objects\": [{ \"name\": 1e400 }] }"}},
                   {{"scenes/test.json", "", "line 2, column 29: number overflow parsing '1e400'"}}},
        BrokenCase{"children_nested_too_deep",
                   "scenes/test.json",
                   {{"scenes/test.json",
                     [] {
                         // Builds the text in code, since nesting this deep cannot be written out
                         // by hand.
                         std::string s = R"({ "name": "Test", "objects": [)";
                         // Each round opens an object and a list, so the text goes about 40000
                         // levels down, far past the limit of 128.
                         for (int i = 0; i < 20000; ++i) s += R"({ "name": "N", "children": [)";
                         // Closes as many pairs as were opened, and the last line closes the
                         // scene, so the text is well-formed JSON and depth is the only reason to
                         // refuse it.
                         for (int i = 0; i < 20000; ++i) s += "] }";
                         return s + "] }";
                     }()}},
                   {{"scenes/test.json", "", "nested deeper than 128 levels"}}},
        BrokenCase{"bad_json_with_line",
                   "scenes/test.json",
                   {{"scenes/test.json", kBadJson}},
                   {{"scenes/test.json", "", "line 3, column 19: syntax error"}}},
        BrokenCase{"bad_json_in_prefab",
                   "prefab:broken",
                   {{"prefabs/broken.json", "{\n  \"name\": \"X\"\n  \"children\": []\n}\n"}},
                   {{"prefabs/broken.json", "", "line 3, column 12: syntax error"}}},
        BrokenCase{"bad_json_in_project",
                   "scenes/test.json",
                   {{"project.json", "{\n  \"layers\": [\"Default\",]\n}\n"}},
                   {{"project.json", "", "line 2, column 24: syntax error"}}},
        BrokenCase{"unknown_layer_name",
                   "scenes/test.json",
                   {{"scenes/test.json", kUnknownLayer}},
                   {{"scenes/test.json", "objects[0].layer", "unknown layer \"Enemies\""}}},
        BrokenCase{"override_of_a_missing_child",
                   "scenes/test.json",
                   {{"prefabs/unit.json", R"({ "name": "Unit", "children": [{ "name": "Turret" }] })"},
                    {"scenes/test.json",
                     SceneWith(R"({ "prefab": "unit", "set": { "Turet:Transform.localPosition": [0, 1, 0] } })")}},
                   {{"scenes/test.json", "objects[0].set[\"Turet:Transform.localPosition\"]",
                     "no object \"Turet\" in the prefab instance"}}},
        BrokenCase{"override_of_the_wrong_kind",
                   "scenes/test.json",
                   {{"prefabs/unit.json", R"({ "name": "Unit", "components": [{ "type": "Mover" }] })"},
                    {"scenes/test.json", SceneWith(R"({ "prefab": "unit", "set": { "Mover.speed": [1] } })")}},
                   {{"scenes/test.json", "objects[0].set[\"Mover.speed\"]", "expected a number, found a list"}}},
        BrokenCase{"error_inside_a_part_names_the_part_file",
                   "scenes/test.json",
                   {{"scenes/menu.json", R"({ "name": "Menu", "children": [{ "name": "Page", "layer": "Menus" }] })"},
                    {"scenes/test.json", SceneWith(R"({ "name": "A" }, { "part": "scenes/menu.json" })")}},
                   {{"scenes/menu.json", "children[0].layer", "unknown layer \"Menus\""}}},
        BrokenCase{"missing_part_file",
                   "scenes/test.json",
                   {{"scenes/test.json", SceneWith(R"({ "part": "scenes/gone.json" })")}},
                   {{"scenes/gone.json", "", "file not found"}}},
        BrokenCase{"part_entry_with_more_than_its_file",
                   "scenes/test.json",
                   {{"scenes/menu.json", R"({ "name": "Menu" })"},
                    {"scenes/test.json", SceneWith(R"({ "part": "scenes/menu.json", "name": "M" })")}},
                   {{"scenes/test.json", "objects[0].part", "holds only \"part\""}}},
        BrokenCase{"part_file_that_is_not_one_object",
                   "scenes/test.json",
                   {{"scenes/menu.json", R"([{ "name": "Menu" }])"},
                    {"scenes/test.json", SceneWith(R"({ "part": "scenes/menu.json" })")}},
                   {{"scenes/menu.json", "", "a part file holds one object"}}}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// Fixes the text shape that a person reading a load failure sees: file, path and problem, joined
// by a colon and a space.
TEST(ContentErrorText, NamesFilePathAndProblem) {
    EXPECT_EQ("scenes/a.json: objects[0].layer: unknown layer \"X\"",
              (ContentError{"scenes/a.json", "objects[0].layer", "unknown layer \"X\""}.ToString()));
    EXPECT_EQ("project.json: line 2: oops", (ContentError{"project.json", "", "line 2: oops"}.ToString()));
}

}  // namespace
}  // namespace platform

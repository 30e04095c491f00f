/*
 * Checks that broken animator controllers are refused with a precise error, and that a good one
 * works when it comes from a content folder. A table of malformed documents goes straight to
 * ParseAnimatorController, which must return nothing and report one problem with its path. The
 * other two tests write files into a temporary folder. One builds a scene from them and drives the
 * Animator through its reflected fields and methods before cloning it, and the other loads a
 * faulty controller through AssetLibrary and compares the full error text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "AnimatorFixture.h"
#include "platform/content/AssetLibrary.h"
#include "platform/scene/ContentDatabase.h"
#include "platform/scene/Transform.h"

namespace platform::animationtest {
namespace {

using ::testing::HasSubstr;

// The json must be well-formed JSON, because it is parsed before the controller parser sees it.
// The path has to match exactly, while the message only has to occur somewhere in the reported
// one.
struct BadCase {
    const char* json;
    const char* path;
    const char* message;
};

class BrokenController : public ::testing::TestWithParam<BadCase> {};

TEST_P(BrokenController, IsRefusedWithThePathAndTheProblem) {
    std::vector<std::pair<std::string, std::string>> errors;
    auto c = ParseAnimatorController(nlohmann::json::parse(GetParam().json),
                                     [&](const std::string& p, const std::string& m) { errors.emplace_back(p, m); });
    EXPECT_FALSE(c);
    // Exactly one error is expected, so a row fails if its mistake also sets off a follow-up
    // error. Stopping here also keeps errors[0] below from being read on an empty list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].first, GetParam().path);
    EXPECT_THAT(errors[0].second, HasSubstr(GetParam().message));
}

// A string literal rather than a constant, so that the compiler can join it with the literals
// around it. The second row, for example, becomes a states array holding two objects that are both
// named Idle.
#define IDLE R"({ "name": "Idle", "length": 1 })"
// A row should hold a single mistake and be valid otherwise. Fields left out take their defaults:
// the Fire state with an event at 1.5 gives no length, and the expected message shows its clip
// running from 0 to 1 s. The last row passes a bare JSON string, so its path is empty because the
// document itself is at fault.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenController,
    ::testing::Values(
        BadCase{R"({ "states": [] })", "states", "at least one state"},
        BadCase{R"({ "states": [ )" IDLE ", " IDLE R"( ] })", "states[1].name", "a second state named \"Idle\""},
        BadCase{R"({ "states": [ { "name": "Fire", "length": 0 } ] })", "states[0].length",
                "at least 0.001 s, found 0"},
        BadCase{R"({ "states": [ { "name": "Fire", "lenght": 1 } ] })", "states[0].lenght", "unknown field \"lenght\""},
        BadCase{R"({ "states": [ { "name": "Fire", "events": [ { "time": 1.5, "method": "Shoot" } ] } ] })",
                "states[0].events[0].time", "within the clip (0 to 1 s), found 1.5"},
        BadCase{R"({ "states": [ { "name": "Fire", "events": [ { "time": 0.5 } ] } ] })", "states[0].events[0].method",
                "needs the name of the method"},
        BadCase{R"({ "states": [ { "name": "Fire", "bones": [ { "bone": "Arm", "position": [
                    { "time": 0.5, "value": [0, 0, 0] }, { "time": 0.2, "value": [1, 0, 0] } ] } ] } ] })",
                "states[0].bones[0].position[1].time", "in time order"},
        BadCase{
            R"({ "states": [ { "name": "Fire", "bones": [ { "bone": "/Arm", "rotation": [ { "time": 0, "value": [0, 0, 0] } ] } ] } ] })",
            "states[0].bones[0].bone", "relative to the animator's object"},
        BadCase{
            R"({ "states": [ { "name": "Fire", "bones": [ { "bone": "Arm", "position": [ { "time": 0, "value": [0, 0] } ] } ] } ] })",
            "states[0].bones[0].position[0].value", "expected a vector"},
        BadCase{R"({ "states": [ )" IDLE R"( ], "defaultState": "Run" })", "defaultState",
                "no state named \"Run\" (states: Idle)"},
        BadCase{R"({ "states": [ )" IDLE R"( ], "transitions": [ { "from": "Idle", "to": "Run", "exitTime": 1 } ] })",
                "transitions[0].to", "no state named \"Run\""},
        BadCase{R"({ "states": [ )" IDLE R"( ], "transitions": [ { "from": "any", "to": "Idle" } ] })",
                "transitions[0]", "needs conditions or an exit time"},
        BadCase{R"({ "states": [ )" IDLE
                R"( ], "transitions": [ { "from": "any", "to": "Idle", "conditions": [ { "parameter": "go" } ] } ] })",
                "transitions[0].conditions[0].parameter", "no parameter named \"go\""},
        BadCase{R"({ "parameters": [ { "name": "speed", "type": "float" } ], "states": [ )" IDLE R"( ],
                   "transitions": [ { "from": "any", "to": "Idle", "conditions": [ { "parameter": "speed" } ] } ] })",
                "transitions[0].conditions[0]", "give one of \"greater\" or \"less\""},
        BadCase{R"({ "parameters": [ { "name": "shoot", "type": "trigger" } ], "states": [ )" IDLE R"( ],
                   "transitions": [ { "from": "any", "to": "Idle", "conditions": [ { "parameter": "shoot", "less": 1 } ] } ] })",
                "transitions[0].conditions[0]", "is a trigger: it takes no value"},
        BadCase{R"({ "parameters": [ { "name": "isRunning", "type": "bool", "default": 1 } ], "states": [ )" IDLE
                R"( ] })",
                "parameters[0].default", "expected true or false"},
        BadCase{R"({ "parameters": [ { "name": "isRunning", "type": "boolean" } ], "states": [ )" IDLE R"( ] })",
                "parameters[0].type", "expected one of bool, trigger, float"},
        BadCase{R"({ "states": [ )" IDLE R"( ], "layers": [] })", "layers", "unknown field \"layers\""},
        BadCase{R"("Idle")", "", "expected an animation controller as a JSON object"}));
#undef IDLE

// A content folder of its own, removed afterwards.
class TempContent {
public:
    TempContent() {
        std::string pattern = (std::filesystem::temp_directory_path() / "roadhold-animation-XXXXXX").string();
        // mkdtemp replaces the X characters inside the buffer it is given, so the pattern must be
        // a writable string and holds the real folder name afterwards. ADD_FAILURE is used because
        // the ASSERT macros cannot return from a constructor.
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary folder";
        dir_ = pattern;
    }
    ~TempContent() {
        // With an error code remove_all reports a failed removal here instead of throwing, since
        // an exception leaving a destructor would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::string& dir() const { return dir_; }
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(dir_ + "/" + relative).parent_path());
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a loader opens it. An existing file is overwritten.
        std::ofstream(dir_ + "/" + relative) << text;
    }

private:
    std::string dir_;
};

TEST_F(AnimatorTest, AnAnimatorLoadsFromContentClonesAndShowsItsStateToScripts) {
    TempContent content;
    content.Write("project.json", R"({ "scenes": ["scenes/range.json"] })");
    content.Write("animations/trooper.json", R"({
        "parameters": [ { "name": "shoot", "type": "trigger" } ],
        "states": [ { "name": "Idle", "length": 1, "loop": true },
                    { "name": "Fire", "length": 1, "events": [ { "time": 0.4, "method": "Shoot" } ] } ],
        "transitions": [ { "from": "Idle", "to": "Fire", "conditions": [ { "parameter": "shoot" } ] } ] })");
    // The reference animation:trooper resolves to animations/trooper.json. EventLog sits on the
    // same object to receive the Shoot event, and its type name is known because the fixture's
    // SetUp registered it.
    content.Write("scenes/range.json", R"({ "name": "Range", "objects": [
        { "name": "Trooper", "components": [ { "type": "EventLog" },
                                             { "type": "Animator", "controller": "animation:trooper", "speed": 2 } ] } ] })");
    ContentDatabase db(content.dir());
    ASSERT_TRUE(db.LoadProject());
    Scene range("Range");
    // The frames below have to advance this scene, so it takes the place of the fixture's scene as
    // the active one.
    Scene::SetActive(&range);
    ASSERT_TRUE(db.BuildScene("scenes/range.json", range)) << db.errors()[0].ToString();
    GameObject* trooper = range.Find("/Trooper");
    ASSERT_TRUE(trooper);
    auto* a = trooper->GetComponent<Animator>();
    ASSERT_TRUE(a && a->controller);
    EXPECT_EQ(a->controller->name, "trooper");
    EXPECT_EQ(a->speed, 2.0f);

    const TypeInfo& type = *a->typeInfo();
    EXPECT_EQ(type.name, "Animator");
    const FieldInfo* state = type.FindField("currentState");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->type->get(state->access(a)).string(), "Idle");
    // The call only arms the trigger, and the next frame takes the transition and gives its whole
    // step to Fire. At speed 2 a frame of 0.125 s moves the clip by 0.25 s, which is a normalized
    // time of 0.25 in a 1 s clip.
    type.FindMethod("SetTrigger")->call(a, {ScriptValue("shoot")});
    Engine::Frame(0.125f);
    EXPECT_EQ(state->type->get(state->access(a)).string(), "Fire");
    const FieldInfo* normalized = type.FindField("normalizedTime");
    EXPECT_NEAR(normalized->type->get(normalized->access(a)).number(), 0.25, 1e-5);
    // This takes the clip from 0.25 s to 0.5 s, past the event at 0.4 s.
    Engine::Frame(0.125f);
    EXPECT_EQ(trooper->GetComponent<EventLog>()->Count("Shoot"), 1);

    // The original is in Fire at this point, so the checks tell apart what a copy shares (the
    // controller), what it copies (the speed) and what it starts afresh (the state).
    GameObject* copy = range.Instantiate(*trooper);
    auto* b = copy->GetComponent<Animator>();
    EXPECT_EQ(b->controller, a->controller);
    EXPECT_EQ(b->speed, 2.0f);
    EXPECT_EQ(b->currentStateName(), "Idle") << "a copy starts in the default state";
    // The local scene is destroyed when this function returns, so the active scene must point back
    // to the fixture's scene, which lives until TearDown.
    Scene::SetActive(scene.get());
}

TEST(AnimationAssets, AControllerFileWithAProblemIsReportedWithItsFile) {
    // This test does not use the fixture, so it has to register the animation types itself before
    // the library can load one.
    RegisterAnimationModule();
    TempContent content;
    content.Write("animations/broken.json", R"({ "states": [ { "name": "Idle", "length": -1 } ] })");
    AssetLibrary library(content.dir());
    std::vector<ContentError> errors;
    auto asset =
        library.Load("animation", "broken", [&](const std::string& f, const std::string& p, const std::string& m) {
            errors.push_back({f, p, m});
        });
    EXPECT_FALSE(asset);
    ASSERT_EQ(errors.size(), 1u);
    // ToString joins file, path and message with colons, and the file is given relative to the
    // content folder.
    EXPECT_EQ(errors[0].ToString(),
              "animations/broken.json: states[0].length: a clip lasts at least 0.001 s, found -1");
}

}  // namespace
}  // namespace platform::animationtest

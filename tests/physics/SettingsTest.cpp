/*
 * Feeds small JSON documents to LoadPhysicsSettings and checks the layer names, the ignored layer
 * pairs and the reported errors that come out, then checks how a LayerMask field reads its own
 * JSON. The loader writes into process-wide settings that LayerMask and Physics then answer from,
 * so a test loads first and queries afterwards. Bad input is expected to add to a ContentErrors
 * list, which the table of bad cases compares by file, path and message.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/content/ProjectSettings.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSettings.h"

namespace physics_test {
namespace {

using namespace platform;
using nlohmann::json;

class SettingsTest : public ::testing::Test {
protected:
    // The settings object outlives a test, so without this the layers one test sets would still be
    // in force in the next.
    void TearDown() override { PhysicsSettings::Get().Reset(); }
};

TEST_F(SettingsTest, LayerNamesAndIgnoredPairsLoad) {
    ContentErrors errors;
    // A layer's number is its place in the list, so Sensor is 2 and Unit is 3. An ignored pair may
    // mix names and numbers: ["Unit", 1] means layers 3 and 1.
    LoadPhysicsSettings(json::parse(R"({"layers": ["Default", "Enemy", "Sensor", "Unit"],
                                        "ignore": [["Sensor", "Sensor"], ["Unit", 1]]})"),
                        errors);
    ASSERT_TRUE(errors.empty()) << errors[0].ToString();
    EXPECT_EQ(LayerMask::NameToLayer("Sensor"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Nothing"), -1);
    EXPECT_EQ(LayerMask::LayerToName(3), "Unit");
    // The unknown name adds no bit, leaving 2 | 8 = 10.
    EXPECT_EQ(LayerMask::GetMask({"Enemy", "Unit", "Nothing"}), (1 << 1) | (1 << 3));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(2, 2));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(1, 3));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 1));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(1, 2));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 31)) << "everything else interacts";
    Physics::IgnoreLayerCollision(1, 2);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(2, 1));
}

TEST_F(SettingsTest, WithoutLayersTheProjectNamesAreUsed) {
    // TearDown does not restore the project settings, so they are put back by hand. The checks
    // between are EXPECTs, which carry on after a failure and so still reach the restore.
    std::vector<std::string> saved = ProjectSettings::Get().layers;
    ProjectSettings::Get().layers = {"Default", "Ground"};
    ContentErrors errors;
    LoadPhysicsSettings(json::parse(R"({"ignore": [["Ground", "Ground"]]})"), errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 1);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(1, 1));
    ProjectSettings::Get().layers = saved;
}

struct BadSettings {
    const char* json;
    const char* path;
    // Only a fragment that must occur in the message, while the path must match exactly.
    const char* message;
};

class BadSettingsTest : public SettingsTest, public ::testing::WithParamInterface<BadSettings> {};

TEST_P(BadSettingsTest, EachProblemNamesItsPlace) {
    ContentErrors errors;
    LoadPhysicsSettings(json::parse(GetParam().json), errors);
    // Stops here on any other count, as the lines below index errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "project.json");
    EXPECT_EQ(errors[0].jsonPath, GetParam().path);
    EXPECT_NE(errors[0].message.find(GetParam().message), std::string::npos) << errors[0].message;
}

// Indices in the paths count from zero: physics.ignore[0][1] is the second layer of the first
// pair.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSettingsTest,
    ::testing::Values(BadSettings{R"([1, 2])", "physics", "expected an object"},
                      BadSettings{R"({"layers": ["A"], "ignore": [["A", "B"]]})", "physics.ignore[0][1]",
                                  "unknown layer \"B\""},
                      BadSettings{R"({"layers": ["A"], "ignore": [["A"]]})", "physics.ignore[0]", "pair of layers"},
                      BadSettings{R"({"layers": ["A"], "ignore": [[0, 40]]})", "physics.ignore[0][1]", "outside 0..31"},
                      BadSettings{R"({"layers": "A"})", "physics.layers", "list of layer names"},
                      BadSettings{R"({"layers": ["A", 3]})", "physics.layers[1]", "expected a layer name"},
                      BadSettings{R"({"gravity": [0, -9.81]})", "physics.gravity", "three numbers"},
                      BadSettings{R"({"matrix": []})", "physics.matrix", "unknown physics setting"}));

// Keeps each error as "path: message". References are dropped and assets come back null, so it
// suits only values that need neither.
class RecordingContext : public LoadContext {
public:
    std::vector<std::string> errors;
    void Error(const std::string& path, const std::string& message) override {
        errors.push_back(path + ": " + message);
    }
    void DeferReference(void*, const ValueType*, const std::string&, const std::string&) override {}
    std::shared_ptr<Asset> LoadAsset(const std::string&, const std::string&, const std::string&) override {
        return nullptr;
    }
};

TEST_F(SettingsTest, LayerMaskFieldsReadNumbersOrLayerNames) {
    PhysicsSettings::Get().layers = {"Default", "Enemy", "Sensor"};
    const ValueType* type = ValueTypeFor<LayerMask>();
    RecordingContext ctx;
    LayerMask mask;
    type->load(&mask, json::parse(R"(["Enemy", "Sensor"])"), ctx, "layerMask");
    // Enemy is bit 1 and Sensor bit 2: 2 + 4 = 6.
    EXPECT_EQ(mask.value, 6);
    type->load(&mask, json::parse("-1"), ctx, "layerMask");
    EXPECT_EQ(mask.value, -1);
    EXPECT_TRUE(ctx.errors.empty());
    type->load(&mask, json::parse(R"(["Enemy", "Ghost"])"), ctx, "layerMask");
    EXPECT_EQ(ctx.errors, std::vector<std::string>{"layerMask[1]: unknown layer \"Ghost\""});
}

}  // namespace
}  // namespace physics_test

/*
 * Switches between two small scenes from a project written to a temporary folder, and checks when
 * the old scene goes and the new one wakes. Loads are only requested by the tests; Engine::Frame
 * carries them out, so the checks before and after a frame show the moment of the switch. Scene
 * b's components report through a shared static counter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/Reflection.h"
#include "platform/runtime/Time.h"
#include "platform/scene/ContentDatabase.h"
#include "platform/scene/CoreModule.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/services/SceneManager.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// Counts wake-ups so a test can see when the new scene's objects come alive.
class WakeCounter : public Component {
public:
    // Static because the scene loader creates the components and the tests hold no pointer to
    // them. It outlives a test, so SetUp resets it.
    static inline int awakes = 0;
    int id = 0;
    void Awake() override { ++awakes; }
    static void Reflect(TypeBuilder<WakeCounter>& r) { r.Field("id", &WakeCounter::id); }
};

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCoreModule();
        RegisterType<WakeCounter>("WakeCounter");
        WakeCounter::awakes = 0;
        Time::Reset();
        // The process id keeps test processes running side by side out of each other's folder.
        dir_ = fs::temp_directory_path() / ("rh-scenes-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "scenes");
        Write("project.json", R"({ "scenes": ["scenes/a.json", "scenes/b.json"] })");
        Write("scenes/a.json", R"({ "objects": [ { "name": "A" } ] })");
        std::string b = R"({ "objects": [)";
        // Joins 20 objects, with a comma before each but the first. For i = 1 it adds an object
        // named B1 whose WakeCounter has id 1.
        for (int i = 0; i < 20; ++i)
            b += std::string(i ? "," : "") + R"({ "name": "B)" + std::to_string(i) +
                 R"(", "components": [ { "type": "WakeCounter", "id": )" + std::to_string(i) + "} ] }";
        Write("scenes/b.json", b + "] }");
        db_ = std::make_unique<ContentDatabase>(dir_.string());
        ASSERT_TRUE(db_->LoadProject());
        SceneManager::Install(*db_);
        ASSERT_TRUE(SceneManager::LoadNow(0));
    }
    void TearDown() override {
        // Comes before the fixture's members are destroyed, as the manager was installed on db_.
        // One test has already uninstalled, so a second call must work.
        SceneManager::Uninstall();
        fs::remove_all(dir_);
    }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }

    fs::path dir_;
    std::unique_ptr<ContentDatabase> db_;
};

TEST_F(SceneManagerTest, LoadSceneSwitchesAtTheEndOfTheFrame) {
    SceneManager::LoadScene(1);
    EXPECT_NE(Scene::active()->Find("/A"), nullptr);  // still the old scene during the frame
    Engine::Frame(1 / 60.f);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
    EXPECT_EQ(Scene::active()->Find("/A"), nullptr);
    EXPECT_NE(Scene::active()->Find("/B19"), nullptr);
    EXPECT_EQ(WakeCounter::awakes, 20);
}

TEST_F(SceneManagerTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    auto op = SceneManager::LoadSceneAsync(1);
    op->allowSceneActivation = false;
    float last = 0;
    // More frames than scene b has objects, so the load has time to reach its holding point.
    // Progress may pause but must not fall.
    for (int i = 0; i < 30; ++i) {
        Engine::Frame(1 / 60.f);
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
    EXPECT_EQ(WakeCounter::awakes, 0);  // nothing of the new scene runs before activation
    op->allowSceneActivation = true;
    Engine::Frame(1 / 60.f);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
    EXPECT_EQ(WakeCounter::awakes, 20);
}

TEST_F(SceneManagerTest, ReloadingBuildsTheSceneAfresh) {
    // The rename exists only in the live object. Finding A again shows that the reload builds from
    // content, even for the scene already active.
    Scene::active()->Find("/A")->SetName("Renamed");
    SceneManager::LoadScene(0);
    Engine::Frame(1 / 60.f);
    EXPECT_NE(Scene::active()->Find("/A"), nullptr);
    EXPECT_EQ(Scene::active()->Find("/Renamed"), nullptr);
}

}  // namespace

namespace {

using namespace platform;

TEST_F(SceneManagerTest, AnAbandonedBackgroundLoadNeverWakesItsScene) {
    auto op = SceneManager::LoadSceneAsync(1);
    op->allowSceneActivation = false;
    Engine::Frame(1 / 60.f);
    SceneManager::Uninstall();  // quitting mid-load
    EXPECT_EQ(WakeCounter::awakes, 0);
}

}  // namespace

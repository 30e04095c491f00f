// Levels kept one per file: the game scene gets the same level roots and per-level lists from
// them, and a broken level folder is reported with the file and the JSON path of each fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "game/GameModule.h"
#include "game/combat/HealthControllerEnemy.h"
#include "game/combat/PlayerBase.h"
#include "game/command/CamCam.h"
#include "game/command/CameraPose.h"
#include "game/enemies/TankControllerEnemy.h"
#include "game/flow/EnemySpawner.h"
#include "game/flow/GameManager.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/ContentDatabase.h"
#include "platform/scene/Scene.h"

namespace game {
namespace {

using namespace platform;
using nlohmann::json;
namespace fs = std::filesystem;

// Registers the game's types before each test, as the content names components that the loader
// must know.
class LevelFilesTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterAllModules(); }
    // The shipped game scene, built without waking it.
    bool Build(ContentDatabase& db, Scene& scene) {
        // The scene is not attempted when the project fails to load, so the errors then describe
        // the project.
        return db.LoadProject() && db.BuildScene("scenes/game.json", scene);
    }
    // Gives null for a path that leads nowhere, which lets a test report the missing object
    // instead of crashing on it.
    Transform* Find(Scene& scene, const std::string& path) {
        GameObject* go = scene.Find(path);
        return go ? go->transform() : nullptr;
    }
};

// Compares by distance, since positions pass through float transforms and need not come out
// exactly equal.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_LT(Vector3::Distance(a, b), 1e-4f)
        << "(" << a.x << ", " << a.y << ", " << a.z << ") against (" << b.x << ", " << b.y << ", " << b.z << ")";
}

TEST_F(LevelFilesTest, LevelSeventeenGivesTheObjectsAndListsOfItsFile) {
    ContentDatabase db(ROADHOLD_CONTENT_DIR);
    Scene scene("game", true);
    // The empty check keeps the message itself from reading a first error that does not exist.
    ASSERT_TRUE(Build(db, scene)) << (db.errors().empty() ? "" : db.errors()[0].ToString());

    GameObject* root = scene.Find("/Level17");
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->activeSelf()) << "a level waits switched off until it is prepared";
    auto* spawner = root->GetComponent<EnemySpawner>();
    ASSERT_NE(spawner, nullptr);
    // The next three lists run in parallel, one entry per wave. Wave 0 is 3 enemies of kind 4 on
    // road index 2: kind 4 is the fifth template under AllEnemies, Rocketman, and index 2 is
    // Road3.
    EXPECT_EQ(spawner->waveEnemyCount, (std::vector<int>{3, 20, 22, 24, 26, 29}));
    EXPECT_EQ(spawner->waveEnemyType, (std::vector<int>{4, 2, 3, 0, 1, 2}));
    EXPECT_EQ(spawner->pathsType, (std::vector<int>{2, 0, 1, 2, 0, 1}));
    // One interval per enemy kind, in the order of the templates, so the bike, kind 2, has 1.0.
    EXPECT_EQ(spawner->shortTimes, (std::vector<float>{2.0f, 1.6f, 1.0f, 1.2f, 2.5f, 2.0f, 3.0f, 5.0f}));
    EXPECT_FLOAT_EQ(spawner->longTime, 2.5f);
    ASSERT_EQ(spawner->insPoints.size(), 3u);
    EXPECT_EQ(spawner->insPoints[2].get(), Find(scene, "/Level17/SpawnPoints/Road3Start"));
    EXPECT_EQ(spawner->allEnemies.get(), Find(scene, "/Level17/AllEnemies"));
    EXPECT_EQ(spawner->timeText.get(), scene.Find("/Battle/Canvas/TimerHolder/Time")->GetComponent<Text>());
    std::vector<std::string> templates;
    // The order of these children is part of the contract, because waves refer to kinds by
    // position. The templates themselves stay switched off.
    for (Transform* t : spawner->allEnemies->children()) {
        templates.push_back(t->gameObject()->name());
        EXPECT_FALSE(t->gameObject()->activeSelf());
    }
    EXPECT_EQ(templates, (std::vector<std::string>{"Tank", "Carrier", "Bike", "Rifleman", "Rocketman", "Towerman",
                                                   "Jeep", "Helicopter"}));

    Transform* road1 = Find(scene, "/Level17/Roads/Road1");
    ASSERT_NE(road1, nullptr);
    ASSERT_EQ(road1->childCount(), 6);
    // The road's first point is also where its spawn point stands, as checked below for
    // Road1Start.
    ExpectNear(road1->GetChild(0)->position(), {-30, 0, 58});
    ExpectNear(road1->GetChild(2)->position(), {-18, 0, 36});
    ExpectNear(road1->GetChild(5)->position(), {0, 0, 4});
    Transform* start = Find(scene, "/Level17/SpawnPoints/Road1Start");
    ExpectNear(start->position(), {-30, 0, 58});
    EXPECT_LT(Quaternion::Angle(start->rotation(), Quaternion::Euler(0, 153, 0)), 1e-3f);

    GameObject* base = scene.Find("/Level17/PlayerBase");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->tag(), "Player");
    ExpectNear(base->transform()->position(), {0, 1.5f, 0});
    ExpectNear(base->transform()->localScale(), {6, 3, 4});
    ASSERT_NE(base->GetComponent<PlayerBase>(), nullptr);
    EXPECT_FLOAT_EQ(base->GetComponent<PlayerBase>()->maxHealth, 10);
    EXPECT_TRUE(base->GetComponent<BoxCollider>()->isTrigger);

    // The manager's lists count levels from 0, so level 17 is entry 16 in each of them.
    auto* gm = scene.Find("/GameManager")->GetComponent<GameManager>();
    ASSERT_EQ(gm->firstCoins.size(), 30u);
    ASSERT_EQ(gm->levelMoneyRewards.size(), 31u) << "a win of level 30 pays a 31st entry";
    EXPECT_EQ(gm->firstCoins[16], 320);
    EXPECT_EQ(gm->levelMoneyRewards[16], 125);
    // The extra entry after the thirty levels, which is paid for winning level 30.
    EXPECT_EQ(gm->levelMoneyRewards[30], 195);
    ASSERT_EQ(gm->levels.size(), 30u);
    EXPECT_EQ(gm->levels[16].get(), root);
    ASSERT_EQ(gm->paths3.size(), 30u);
    EXPECT_EQ(gm->paths1[16].get(), road1);
    EXPECT_EQ(gm->paths3[16].get(), Find(scene, "/Level17/Roads/Road3"));

    auto* cam = scene.Find("/Battle/BattleCamera/Rig/Camera")->GetComponent<CamCam>();
    ASSERT_NE(cam->cameraStatesParent.get(), nullptr);
    ASSERT_EQ(cam->cameraStatesParent->childCount(), 30);
    // The camera poses follow the same numbering: the child at 16 belongs to level 17.
    Transform* pose = cam->cameraStatesParent->GetChild(16);
    ExpectNear(pose->position(), {0, 24, -33.5f});
    EXPECT_LT(Quaternion::Angle(pose->rotation(), Quaternion::Euler(32, 0, 0)), 1e-3f);
    // The file's lens, wide enough to show the last 40 m of every road.
    auto* lens = pose->GetComponent<CameraPose>();
    ASSERT_NE(lens, nullptr);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 30);
}

// ---- broken level folders -------------------------------------------------------------

struct Broken {
    const char* name;
    std::function<void(const fs::path& levels)> edit;
    const char* file;
    const char* jsonPath;
    const char* message;
};

// Content is edited by hand: a file that outgrows a reader's patience is split (levels, prefabs,
// the game scene's part files) before it becomes one nobody opens.
TEST(ContentFiles, EveryFileStaysSmallEnoughToEditByHand) {
    // 300 * 1024 is 307200 bytes, and a file of exactly that size still passes.
    constexpr std::uintmax_t kMostBytes = 300 * 1024;
    for (const auto& entry : fs::recursive_directory_iterator(ROADHOLD_CONTENT_DIR)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            EXPECT_LE(entry.file_size(), kMostBytes) << entry.path();
        }
    }
}

TEST_F(LevelFilesTest, EmplacementsAndMinePlacesStandUnderTheirLevel) {
    ContentDatabase db(ROADHOLD_CONTENT_DIR);
    Scene scene("game", true);
    ASSERT_TRUE(Build(db, scene)) << (db.errors().empty() ? "" : db.errors()[0].ToString());
    Transform* gun = Find(scene, "/Level3/Emplacements/MachineGun");
    ASSERT_NE(gun, nullptr);
    ExpectNear(gun->position(), {5.5f, 0, 22});
    Transform* places = Find(scene, "/Level3/MinePlaces");
    ASSERT_NE(places, nullptr);
    ASSERT_EQ(places->childCount(), 4);
    ExpectNear(places->GetChild(1)->position(), {0.24f, 0, 16});
    // A level without emplacements still gets the parent object, just with no children, so code
    // that looks for it finds it.
    Transform* none = Find(scene, "/Level1/Emplacements");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->childCount(), 0);
}

// Level 10 sets enemyHealth 3 and enemyDamage 4; level 9 sets neither.
TEST_F(LevelFilesTest, ALevelsFactorsToughenItsOwnEnemiesOnly) {
    ContentDatabase db(ROADHOLD_CONTENT_DIR);
    Scene scene("game", true);
    ASSERT_TRUE(Build(db, scene)) << (db.errors().empty() ? "" : db.errors()[0].ToString());
    // Both helpers give -1 for a missing object or component. A path that went wrong therefore
    // fails a comparison, as -1 is not -1 * 0.65, instead of ending the test run.
    auto health = [&](const std::string& path) {
        GameObject* go = scene.Find(path);
        auto* h = go ? go->GetComponent<HealthControllerEnemy>() : nullptr;
        return h ? h->maxHealth : -1.0f;
    };
    auto tankDamage = [&](const std::string& path) {
        GameObject* go = scene.Find(path);
        auto* t = go ? go->GetComponent<TankControllerEnemy>() : nullptr;
        return t ? t->damage : -1.0f;
    };
    // Level 9 sets no factors, so its templates show the plain values that level 10 is measured
    // against.
    float tank = health("/Level9/AllEnemies/Tank"), bike = health("/Level9/AllEnemies/Bike");
    ASSERT_GT(tank, 0);
    // Level 10: enemyHealth 0.65, enemyDamage 3; level 9 has neither.
    EXPECT_FLOAT_EQ(health("/Level10/AllEnemies/Tank"), tank * 0.65f);
    EXPECT_FLOAT_EQ(health("/Level10/AllEnemies/Bike"), bike * 0.65f);
    EXPECT_FLOAT_EQ(tankDamage("/Level10/AllEnemies/Tank"), tankDamage("/Level9/AllEnemies/Tank") * 3);
    // The factors must be applied to the level's own copies. Written into the shared prefab, they
    // would reach the other levels as well.
    GameObject* prefab = db.Prefab("enemies/tank");
    ASSERT_NE(prefab, nullptr);
    EXPECT_FLOAT_EQ(prefab->GetComponent<HealthControllerEnemy>()->maxHealth, tank) << "the prefab stays as it is";

    // Level 30 (enemyHealth 3) ends with two tanks of "health": 39.37, "scale": 1.3: a copy of its own after
    // the copies of its other tough waves, spawned at the tank's interval; its first bikes, with no
    // factor of their own, keep the level's.
    GameObject* level = scene.Find("/Level30");
    auto* spawner = level ? level->GetComponent<EnemySpawner>() : nullptr;
    ASSERT_NE(spawner, nullptr);
    Transform* all = Find(scene, "/Level30/AllEnemies");
    ASSERT_NE(all, nullptr);
    // The index of the last template, which is also the kind number a wave uses for it.
    int kinds = all->childCount() - 1;
    EXPECT_EQ(all->GetChild(kinds)->gameObject()->name(), "TankWave12");
    // The final wave points at the copy added last, not at the ordinary tank, kind 0.
    EXPECT_EQ(spawner->waveEnemyType.back(), kinds);
    EXPECT_EQ(spawner->waveEnemyType[0], 2) << "the level's ordinary bike wave: the roster's bike";
    // A wave's own copy is a further kind and needs an interval of its own, so this list grows
    // with the templates. The copy takes over the tank's, entry 0.
    ASSERT_EQ(spawner->shortTimes.size(), static_cast<size_t>(kinds + 1));
    EXPECT_FLOAT_EQ(spawner->shortTimes.back(), spawner->shortTimes[0]);
    // The level's factor and the wave's multiply: 3 * 39.37 makes 118.11 times the plain tank's
    // health. The bike gets only the level's 3.
    EXPECT_FLOAT_EQ(health("/Level30/AllEnemies/TankWave12"), tank * 3 * 39.37f);
    EXPECT_FLOAT_EQ(health("/Level30/AllEnemies/Bike"), bike * 3);
    EXPECT_FLOAT_EQ(all->GetChild(kinds)->localScale().x, 1.3f) << "the heavy wave looks heavier";
}

// A file that is not valid JSON makes the parse throw, which ends the test; the edits start from
// the shipped files.
json Read(const fs::path& p) { return json::parse(std::ifstream(p)); }
// The stream is a temporary that closes at the end of the statement, so the file is complete
// before a database reads it.
void Write(const fs::path& p, const json& j) { std::ofstream(p) << j.dump(1); }
// Changes one level file.
std::function<void(const fs::path&)> Level(int n, std::function<void(json&)> change) {
    // The number and the change are captured by value, because the edit runs in the test body,
    // long after the call that built it has returned.
    return [n, change](const fs::path& levels) {
        fs::path p = levels / (std::to_string(n) + ".json");
        json j = Read(p);
        change(j);
        Write(p, j);
    };
}

// Gives each case a private copy of the content to damage, and removes it afterwards.
class BrokenLevelTest : public LevelFilesTest, public ::testing::WithParamInterface<Broken> {
protected:
    void SetUp() override {
        LevelFilesTest::SetUp();
        // The process id and the case name keep test processes that run side by side out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("roadhold-levels-" + std::to_string(::getpid()) + "-" + GetParam().name);
        // A run that was cut short may have left a folder of the same name, whose damaged files
        // would mix with the new copy.
        fs::remove_all(dir_);
        // These are real copies, not links, because an edit writes over the files in place.
        fs::copy(ROADHOLD_CONTENT_DIR, dir_, fs::copy_options::recursive);
    }
    // Also runs after a failed assertion, so no copy is left behind by a failing case.
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_P(BrokenLevelTest, TheCheckerNamesTheFileAndThePath) {
    // The edit must come before the database looks at the folder.
    GetParam().edit(dir_ / "levels");
    ContentDatabase db(dir_.string());
    db.CheckAll();
    // It is enough that one error matches, since a single fault can lead to further ones. File and
    // JSON path must be equal, the message need only contain the expected words.
    bool found = false;
    for (const ContentError& e : db.errors())
        found = found || (e.file == GetParam().file && e.jsonPath == GetParam().jsonPath &&
                          e.message.find(GetParam().message) != std::string::npos);
    // All the errors found go into the failure message, so a changed wording or path can be read
    // off directly.
    std::string all;
    for (const ContentError& e : db.errors()) all += "\n  " + e.ToString();
    EXPECT_TRUE(found) << "expected " << GetParam().file << ": " << GetParam().jsonPath << ": ..." << GetParam().message
                       << "...; got:" << all;
    // Naming the fault is not enough: the scene build must refuse the same content too.
    Scene scene("game", true);
    EXPECT_FALSE(db.BuildScene("scenes/game.json", scene)) << "a broken level never plays";
}

// Each case makes one change to a shipped file, and most are tied to what that file holds. The
// indices in the expected paths count from 0, so roads[1] is the second road.
INSTANTIATE_TEST_SUITE_P(
    Levels, BrokenLevelTest,
    ::testing::Values(
        Broken{"road_of_one_point", Level(17, [](json& j) { j["roads"][0]["points"] = json::parse("[[0,0,4]]"); }),
               "levels/17.json", "roads[0].points", "at least two points"},
        Broken{"spawn_off_the_road",
               Level(17, [](json& j) { j["roads"][1]["spawn"]["position"] = json::parse("[6,0,64]"); }),
               "levels/17.json", "roads[1].spawn.position", "first point"},
        Broken{"wave_on_a_missing_road", Level(3, [](json& j) { j["waves"][1]["road"] = 4; }), "levels/3.json",
               "waves[1].road", "has 3 roads"},
        Broken{"empty_wave", Level(3, [](json& j) { j["waves"][0]["count"] = 0; }), "levels/3.json", "waves[0].count",
               "1 or more"},
        Broken{"unknown_enemy", Level(3, [](json& j) { j["waves"][0]["enemy"] = "dragon"; }), "levels/3.json",
               "waves[0].enemy", "no enemy \"dragon\""},
        Broken{"no_waves", Level(3, [](json& j) { j["waves"] = json::array(); }), "levels/3.json", "waves",
               "at least one wave"},
        Broken{"enemy_placed_outside_the_waves",
               Level(9,
                     [](json& j) {
                         // The new entry goes to the end. The expected scenery[15] therefore
                         // relies on level 9 having fifteen entries of its own, and adding scenery
                         // there moves the index.
                         j["scenery"].push_back({{"prefab", "enemies/tank"}});
                     }),
               "levels/9.json", "scenery[15].prefab", "through the waves only"},
        Broken{"missing_reward", Level(30, [](json& j) { j.erase("moneyReward"); }), "levels/30.json", "",
               "needs \"moneyReward\""},
        Broken{"missing_unlock_count", Level(6, [](json& j) { j.erase("unlockedCards"); }), "levels/6.json", "",
               "needs \"unlockedCards\""},
        Broken{"negative_unlock_count", Level(4, [](json& j) { j["unlockedPowerupCards"] = -1; }), "levels/4.json",
               "unlockedPowerupCards", "0 or more"},
        Broken{"field_of_view_too_wide", Level(7, [](json& j) { j["camera"]["fieldOfView"] = 170; }), "levels/7.json",
               "camera.fieldOfView", "expected degrees from 10 to 120, is 170"},
        Broken{"field_of_view_not_a_number", Level(21, [](json& j) { j["camera"]["fieldOfView"] = "wide"; }),
               "levels/21.json", "camera.fieldOfView", "expected degrees from 10 to 120, is \"wide\""},
        Broken{"enemy_health_of_zero", Level(5, [](json& j) { j["enemyHealth"] = 0; }), "levels/5.json", "enemyHealth",
               "more than 0"},
        Broken{"enemy_damage_not_a_number", Level(5, [](json& j) { j["enemyDamage"] = "high"; }), "levels/5.json",
               "enemyDamage", "expected a number"},
        Broken{"wave_health_below_zero", Level(5, [](json& j) { j["waves"][1]["health"] = -2; }), "levels/5.json",
               "waves[1].health", "0 or more"},
        Broken{"unknown_field", Level(5, [](json& j) { j["wavez"] = 1; }), "levels/5.json", "wavez",
               "unknown level field"},
        Broken{"missing_scenery_prefab", Level(12, [](json& j) { j["scenery"][2]["prefab"] = "scenery/nothing"; }),
               "levels/12.json", "scenery[2].prefab", "no prefab \"scenery/nothing\""},
        Broken{"mine_place_not_a_position", Level(4, [](json& j) { j["minePlaces"][1] = json::parse("[1, 2]"); }),
               "levels/4.json", "minePlaces[1]", "expected [x, y, z]"},
        Broken{"enemy_as_an_emplacement", Level(8, [](json& j) { j["emplacements"][0]["prefab"] = "enemies/bike"; }),
               "levels/8.json", "emplacements[0].prefab", "through the waves only"},
        Broken{"missing_emplacement_prefab", Level(13, [](json& j) { j["emplacements"][0]["prefab"] = "army/cannon"; }),
               "levels/13.json", "emplacements[0].prefab", "no prefab \"army/cannon\""},
        // Levels that could never finish, or whose numbers no float holds, are refused at their key.
        Broken{"wave_of_a_billion", Level(3, [](json& j) { j["waves"][0]["count"] = 1000000000; }), "levels/3.json",
               "waves[0].count", "is 1000000000, at most 500"},
        Broken{"hundred_thousand_waves",
               Level(3, [](json& j) { j["waves"] = json(std::vector<json>(100000, j["waves"][0])); }), "levels/3.json",
               "waves", "holds 100000 entries, at most 50"},
        Broken{"ten_thousand_mine_places",
               Level(4, [](json& j) { j["minePlaces"] = json(std::vector<json>(10000, j["minePlaces"][0])); }),
               "levels/4.json", "minePlaces", "at most 6"},
        Broken{"a_billion_unlocked_cards", Level(4, [](json& j) { j["unlockedCards"] = 1000000000; }),
               "levels/4.json", "unlockedCards", "at most 100"},
        Broken{"wave_scaled_by_1e30", Level(5, [](json& j) { j["waves"][1]["scale"] = 1e30; }), "levels/5.json",
               "waves[1].scale", "at most 10"},
        Broken{"enemy_health_by_1e30", Level(5, [](json& j) { j["enemyHealth"] = 1e30; }), "levels/5.json",
               "enemyHealth", "at most 1000"},
        Broken{"camera_at_1e300", Level(7, [](json& j) { j["camera"]["position"][1] = 1e300; }), "levels/7.json",
               "camera.position", "each from -10000 to 10000"},
        Broken{"road_of_a_thousand_points",
               Level(17, [](json& j) { j["roads"][0]["points"] = json(std::vector<json>(1000, j["roads"][0]["points"][0])); }),
               "levels/17.json", "roads[0].points", "at most 100"},
        Broken{"part_listed_twice",
               [](const fs::path& levels) {
                   // The edit is handed the levels folder, so the scene file is reached through
                   // its parent.
                   fs::path scene = levels.parent_path() / "scenes" / "game.json";
                   json j = Read(scene);
                   // The second entry is written over the third. The repeat is the one reported,
                   // at objects[2], with the place of the first, objects[1], in the message.
                   j["objects"][2] = j["objects"][1];
                   Write(scene, j);
               },
               "scenes/game.json", "objects[2].part", "already the part at objects[1]"},
        Broken{"twenty_nine_files", [](const fs::path& levels) { fs::remove(levels / "30.json"); }, "levels", "",
               "holds 29 level files"},
        Broken{"thirty_one_files",
               [](const fs::path& levels) { fs::copy_file(levels / "30.json", levels / "31.json"); }, "levels", "",
               "holds 31 level files"},
        Broken{"a_stray_file", [](const fs::path& levels) { std::ofstream(levels / "notes.txt") << "todo"; },
               "levels/notes.txt", "", "not a level file"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game

/*
 * Checks that JSON content becomes live game objects: prefab instances with overrides, references
 * between objects, node fields such as layer and tag, and the moment of waking. The fixture writes
 * a project, a prefab and a scene to a temporary folder, loads the project, then builds the scene,
 * so its tests start from the same fresh objects and look them up by path. The last test leaves
 * the fixture out and writes a smaller project in which one scene object has a file of its own.
 */
#include <gtest/gtest.h>

#include "content/ContentTestSupport.h"
#include "platform/content/ProjectSettings.h"
#include "support/SceneFixture.h"

namespace platform {
namespace {

// A layer's number is its index in this list, so "Enemy" loads as 2.
const char* kProject = R"({ "layers": ["Default", "Water", "Enemy"], "scenes": ["scenes/test.json"] })";

// Unit > Turret > Muzzle, wired to itself by paths from the prefab's root.
const char* kUnitPrefab = R"({
  "name": "Unit",
  "components": [
    { "type": "Mover", "speed": 1 },
    { "type": "Linker", "target": "@Turret/Muzzle", "mover": "@" }
  ],
  "children": [
    { "name": "Turret", "position": [0, 1, 0], "components": [{ "type": "Mover", "speed": 2 }],
      "children": [{ "name": "Muzzle", "position": [0, 0, 2] }] }
  ]
})";

// Keys under "set" read path:Component.field, with the path left out for the instance's root:
// "Mover.speed" is the root's, "Turret:Mover.speed" the child's. The unit under Base gives no name
// of its own and is found as /Base/Unit, after the prefab.
const char* kScene = R"({
  "name": "Test",
  "objects": [
    { "name": "Game", "children": [
      { "name": "Canvas", "children": [
        { "name": "CoinText", "components": [{ "type": "Label", "text": "0" }] } ] } ] },
    { "prefab": "unit", "name": "UnitA", "position": [1, 2, 3],
      "set": { "Turret/Muzzle:Transform.localPosition": [0, 0, 5], "Mover.speed": 6, "Turret:Mover.speed": 7 } },
    { "name": "Base", "position": [10, 0, 0], "rotation": [0, 90, 0], "layer": "Enemy", "tag": "Enemy",
      "children": [{ "prefab": "unit" }] },
    { "name": "Hud", "active": false,
      "components": [{ "type": "Linker", "target": "@Game/Canvas", "label": "/Game/Canvas/CoinText",
                       "mover": "/UnitA/Turret" }] }
  ]
})";

class ContentLoad : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Content names component types by string, so they are registered before anything is
        // built.
        RegisterContentTestTypes();
        content.Write("project.json", kProject);
        content.Write("prefabs/unit.json", kUnitPrefab);
        content.Write("scenes/test.json", kScene);
        // The project is loaded before the scene is built. A failed ASSERT here ends SetUp, and
        // the test body does not run.
        ASSERT_TRUE(db.LoadProject()) << Describe(db.errors());
        ASSERT_TRUE(db.BuildScene("scenes/test.json", scene())) << Describe(db.errors());
        EXPECT_TRUE(db.errors().empty()) << Describe(db.errors());
    }
    // A missing path is recorded as a failure with its name, but null still comes back and the
    // test runs on.
    GameObject* Find(const char* path) {
        GameObject* go = scene().Find(path);
        EXPECT_NE(nullptr, go) << path;
        return go;
    }

    // Declared before db, because members are built in this order and db takes its folder from
    // content. They are destroyed in reverse, so the folder outlives the database.
    TempContent content;
    ContentDatabase db{content.dir()};
};

TEST_F(ContentLoad, OverridesApplyToTheInstanceOnly) {
    GameObject* unit = Find("/UnitA");
    GameObject* turret = Find("/UnitA/Turret");
    GameObject* muzzle = Find("/UnitA/Turret/Muzzle");
    ASSERT_TRUE(unit && turret && muzzle);
    EXPECT_EQ(6.0f, unit->GetComponent<Mover>()->speed);
    // Awake copies speed, so this would read 1 had the override come later.
    EXPECT_EQ(6.0f, unit->GetComponent<Mover>()->speedAtAwake) << "overrides are in place before Awake";
    EXPECT_EQ(7.0f, turret->GetComponent<Mover>()->speed);
    EXPECT_EQ(Vector3(0, 0, 5), muzzle->transform()->localPosition());
    EXPECT_EQ(Vector3(0, 1, 0), turret->transform()->localPosition());
    EXPECT_EQ(Vector3(1, 2, 3), unit->transform()->position());

    GameObject* tpl = db.Prefab("unit");
    ASSERT_NE(nullptr, tpl);
    EXPECT_EQ(1.0f, tpl->GetComponent<Mover>()->speed);
    EXPECT_EQ(Vector3(0, 0, 2), tpl->transform()->Find("Turret/Muzzle")->localPosition());
    EXPECT_EQ(nullptr, tpl->scene()->FindObjectOfType<Mover>()) << "the template never wakes";
}

TEST_F(ContentLoad, PrefabReferencesResolveInsideEachInstance) {
    GameObject* unit = Find("/UnitA");
    ASSERT_NE(nullptr, unit);
    auto* linker = unit->GetComponent<Linker>();
    ASSERT_NE(nullptr, linker);
    EXPECT_EQ(Find("/UnitA/Turret/Muzzle"), linker->target.get());
    EXPECT_EQ(unit->GetComponent<Mover>(), linker->mover.get()) << "\"@\" is the prefab's root";
    EXPECT_EQ(nullptr, linker->label.get());

    GameObject* other = Find("/Base/Unit");
    ASSERT_NE(nullptr, other);
    // Compared with the muzzle below this same unit: a reference shared between instances would
    // point into UnitA or the template.
    EXPECT_EQ(other->transform()->Find("Turret/Muzzle")->gameObject(), other->GetComponent<Linker>()->target.get());
}

TEST_F(ContentLoad, SceneReferencesResolveByRelativeAndAbsolutePath) {
    GameObject* hud = Find("/Hud");
    ASSERT_NE(nullptr, hud);
    auto* linker = hud->GetComponent<Linker>();
    ASSERT_NE(nullptr, linker);
    // In a scene file "@" counts from the top of the scene, not from the object that holds the
    // reference.
    EXPECT_EQ(Find("/Game/Canvas"), linker->target.get());
    EXPECT_EQ(Find("/Game/Canvas/CoinText")->GetComponent<Label>(), linker->label.get());
    EXPECT_EQ("0", linker->label->text);
    EXPECT_EQ(Find("/UnitA/Turret")->GetComponent<Mover>(), linker->mover.get())
        << "the field's type picks the component";
}

TEST_F(ContentLoad, NodeFieldsAndInstancesUnderAParent) {
    GameObject* base = Find("/Base");
    ASSERT_NE(nullptr, base);
    EXPECT_EQ(2, base->layer());
    EXPECT_EQ("Enemy", base->tag());
    GameObject* unit = Find("/Base/Unit");
    ASSERT_NE(nullptr, unit);
    EXPECT_EQ(Vector3(0, 0, 0), unit->transform()->localPosition()) << "an instance keeps the prefab's local pose";
    // The muzzle is (0, 1, 2) from the unit's root. Base's turn of 90 degrees about y carries the
    // 2 along z over to x, and its position adds 10: (12, 1, 0).
    Vector3 muzzle = unit->transform()->Find("Turret/Muzzle")->position();
    EXPECT_NEAR(12.0f, muzzle.x, 1e-4f) << "the muzzle's forward offset turned with the base";
    EXPECT_NEAR(1.0f, muzzle.y, 1e-4f);
    EXPECT_NEAR(0.0f, muzzle.z, 1e-4f);

    GameObject* hud = Find("/Hud");
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_EQ(2u, scene().FindObjectsOfType<Linker>().size()) << "the inactive Hud is not found";
    EXPECT_EQ(3u, scene().FindObjectsOfType<Linker>(true).size());
}

TEST_F(ContentLoad, LoadedSceneWakesOnceBuilt) {
    // speedAtAwake starts at -1, so a Mover that never woke fails here, as does one whose speed
    // was set after Awake.
    for (Mover* m : scene().FindObjectsOfType<Mover>()) EXPECT_EQ(m->speed, m->speedAtAwake) << m->gameObject()->name();
    // Two units, each with a Mover on its root and one on its turret.
    EXPECT_EQ(4u, scene().FindObjectsOfType<Mover>().size());
}

TEST(ContentParts, APartFileIsTheSceneObjectInItsPlaceAndNamesTheSceneByPath) {
    RegisterContentTestTypes();
    TempContent content;
    content.Write("project.json", R"({ "layers": ["Default"], "scenes": ["scenes/test.json"] })");
    // The part refers to /Late, which the scene lists after it, so that reference cannot be
    // resolved while the part itself is being read.
    content.Write("scenes/parts/hud.json", R"({ "name": "Hud", "children": [{ "name": "Coins",
        "components": [{ "type": "Linker", "target": "/Game", "mover": "/Late" }] }] })");
    content.Write("scenes/test.json", R"({ "name": "Test", "objects": [
        { "name": "Game" }, { "part": "scenes/parts/hud.json" },
        { "name": "Late", "components": [{ "type": "Mover", "speed": 2 }] } ] })");
    ContentDatabase db(content.dir());
    ASSERT_TRUE(db.LoadProject()) << Describe(db.errors());
    Scene scene("test");
    ASSERT_TRUE(db.BuildScene("scenes/test.json", scene)) << Describe(db.errors());
    const auto& roots = scene.roots();
    ASSERT_EQ(3u, roots.size());
    EXPECT_EQ("Hud", roots[1]->gameObject()->name()) << "the part keeps its place among the scene's objects";
    auto* linker = scene.Find("/Hud/Coins")->GetComponent<Linker>();
    EXPECT_EQ(scene.Find("/Game"), linker->target.get());
    EXPECT_EQ(scene.Find("/Late")->GetComponent<Mover>(), linker->mover.get());
}

}  // namespace
}  // namespace platform

#pragma once
// The test battlefield with the shipped content loaded, so tests clone the game's own templates
// into it instead of building units in code.
#include <string>

#include "battlefield/BattlefieldFixture.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/ContentDatabase.h"

namespace battlefield_test {

class ShippedContentTest : public BattlefieldTest {
protected:
    void SetUp() override {
        BattlefieldTest::SetUp();
        ASSERT_TRUE(db.LoadProject());
        ContentDatabase::SetActive(&db);
        // The game scene's music makes the sound system at load; a system first made inside a
        // physics step's contact report would be added while the scene walks its systems.
        scene_->GetSystem<AudioSystem>();
    }
    void TearDown() override {
        BattlefieldTest::TearDown();
        ContentDatabase::SetActive(nullptr);
    }
    // A live clone of the named template, at `at`.
    GameObject* Place(const std::string& prefab, Vector3 at, Quaternion rotation = Quaternion::identity()) {
        GameObject* t = db.Prefab(prefab);
        EXPECT_NE(t, nullptr) << prefab;
        if (!t) return nullptr;
        GameObject* clone = scene_->Instantiate(*t, at, rotation);
        clone->SetActive(true);
        return clone;
    }
    ContentDatabase db{ROADHOLD_CONTENT_DIR};
};

}  // namespace battlefield_test

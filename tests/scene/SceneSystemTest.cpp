#include "support/SceneFixture.h"

namespace platform {
namespace {

struct Later : SceneSystem {
    explicit Later(Scene&) {}
    int frameEnds = 0;
    void OnFrameEnd(float) override { ++frameEnds; }
    int priority() const override { return -10; }
};

// Makes another system from inside its own hook, as a sound played from a report does.
struct Maker : SceneSystem {
    explicit Maker(Scene& s) : scene(s) {}
    Scene& scene;
    void OnFrameEnd(float) override { scene.GetSystem<Later>(); }
};

using SceneSystems = SceneFixture;

TEST_F(SceneSystems, ASystemMadeInsideAHookJoinsFromTheNextHook) {
    scene().GetSystem<Maker>();
    Tick();
    Later* later = scene().FindSystem<Later>();
    ASSERT_NE(nullptr, later) << "found at once";
    EXPECT_EQ(0, later->frameEnds) << "not run by the loop it was made in";
    Tick(2);
    EXPECT_EQ(2, later->frameEnds);
}

}  // namespace
}  // namespace platform

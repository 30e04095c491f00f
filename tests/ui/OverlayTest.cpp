/*
 * Checks that overlay text is requested afresh each frame: a component asks for its line in
 * Update, the list stays readable after the frame, and earlier requests do not carry over.
 */
#include <gtest/gtest.h>

#include "platform/ui/Overlay.h"
#include "ui/UiFixture.h"

namespace platform {
namespace {

// Draws the frame-time readout every frame it is enabled.
class Readout : public Component {
public:
    void Update() override { Overlay::DrawText({0, 1080 - 21, 1920, 21}, 21, {0, 0, 0.5f, 1}, "16.7 ms (60 fps)"); }
};

class OverlayFixture : public UiFixture {};

TEST_F(OverlayFixture, RequestsLastForTheirFrameOnly) {
    Readout* readout = Spawn<Readout>("Readout");
    Tick();
    ASSERT_EQ(1u, Overlay::texts().size()) << "readable after the frame, as the renderer reads it";
    EXPECT_EQ("16.7 ms (60 fps)", Overlay::texts()[0].text);
    EXPECT_EQ(21, Overlay::texts()[0].fontSize);
    EXPECT_EQ((Rect{0, 1059, 1920, 21}), Overlay::texts()[0].rect);
    Tick(3);
    EXPECT_EQ(1u, Overlay::texts().size()) << "one per frame, not piling up";
    // A disabled component gets no Update, so nothing renews the request and the next frame leaves
    // the list empty.
    readout->SetEnabled(false);
    Tick();
    EXPECT_TRUE(Overlay::texts().empty());
}

}  // namespace
}  // namespace platform

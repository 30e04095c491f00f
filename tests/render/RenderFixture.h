/*
 * Adds the render types to the scene fixture and resets the screen before and after a test, so its
 * state cannot leak.
 */
#pragma once
#include "platform/render/RenderModule.h"
#include "platform/render/Screen.h"
#include "support/SceneFixture.h"

namespace platform {

class RenderFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterRenderModule();
        Screen::Reset();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        Screen::Reset();
    }
};

}  // namespace platform

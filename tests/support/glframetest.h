// A window with a GL context under Xvfb, the renderer on an 800 x 600 frame, and frame pixel read-back.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>

#include "gl/gldisplayhandler.h"
#include "gl/glframe.h"
#include "graphics/renderer.h"
#include "linux/syswindow.h"

// Header-only, so only the programs that draw need the GL and window libraries.
// One window for the program; each test starts on a frame cleared to opaque black with a full-frame clip.
class GLFrameTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    void SetUp() override
    {
        // A platform that ends closes the window; the next test opens it again.
        ASSERT_TRUE(SysWindowExists() || SysWindowOpen(kWidth, kHeight, "canopy tests", false));
        renderer = TRenderer::GetInstance();
        renderer->GetDisplayHandler()->SetDisplay(kWidth, kHeight, false, false, false, false);
        ASSERT_TRUE(GLFrameExists());
        renderer->SetClippingRectangle(TURect(0, 0, kWidth, kHeight));
        glClearColor(0, 0, 0, 1);
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
    }

    // The renderer and its handler go, so every test begins with a new viewport stack.
    void TearDown() override
    {
        if (renderer && renderer->In2d())
            renderer->End2d();
        TRenderer::ShutDown();
    }

    // The frame pixel at window coordinates (origin top-left), as 0xAARRGGBB.
    static uint32_t Pixel(int x, int y)
    {
        uint32_t word = 0;
        glFinish();
        glReadPixels(x, kHeight - 1 - y, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &word);
        return word;
    }

    TRenderer* renderer = nullptr;
};

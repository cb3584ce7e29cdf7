// The engine drawing fixture: one window for the program, a cleared frame and a fresh renderer per test.
#include "glscreen.h"

#include <GL/gl.h>

#include <map>

#include "Torvane/runtime/drawing.h"
#include "Torvane/runtime/screen.h"
#include "core/file.h"
#include "gl/gldisplayhandler.h"
#include "gl/glframe.h"
#include "linux/syswindow.h"

void GLScreenTest::SetUp()
{
    // A platform that ends closes the window; the next test opens it again.
    ASSERT_TRUE(SysWindowExists() || SysWindowOpen(kWidth, kHeight, "engine tests", false));
    renderer = TRenderer::GetInstance();
    renderer->GetDisplayHandler()->SetDisplay(kWidth, kHeight, false, false, false, false);
    ASSERT_TRUE(GLFrameExists());
    renderer->SetClippingRectangle(TURect(0, 0, kWidth, kHeight));
    glClearColor(0, 0, 0, 1);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    SetScreenActualSize(kWidth, kHeight);
    SetScreenDesignSize(kWidth, kHeight);
    SetDrawingOffset(0, 0);
    renderer->Begin2d();
}

// The batch is emptied and the cached state reset, so every test starts from the frame's end state.
void GLScreenTest::TearDown()
{
    Flush();
    ChangeTexture(nullptr);
    ChangeBlendMode(TRenderer::kBlendNormal);
    ChangeFiltering(TRenderer::kFilterLinear);
    if (renderer->In2d())
        renderer->End2d();
    TRenderer::ShutDown();
}

uint32_t GLScreenTest::Pixel(int x, int y)
{
    uint32_t word = 0;
    glFinish();
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &word);
    return word;
}

void GLScreenTest::AddFile(std::string const& name, std::vector<uint8_t> (*make)())
{
    static std::map<std::string, std::vector<uint8_t>> files;
    auto kept = files.find(name);
    if (kept == files.end())
        kept = files.emplace(name, make()).first;
    TFile::AddMemoryFile(name.c_str(), kept->second.data(), unsigned(kept->second.size()));
}

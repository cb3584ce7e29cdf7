// The display set-up, a frame's end with its capture and presentation, the title, the browser, the clipboard.
#include "platformfixture.h"

#include "files/file.h"
#include "gl/gldisplayhandler.h"
#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "linux/cursorpicture.h"
#include "linux/syswindow.h"

#include <GL/gl.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

// Channels as plain integers from 0 to 255, so pixels read from the frame and from a texture
// compare and print alike.
struct TRgba {
    int r, g, b, a;
    bool operator==(TRgba const& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of TRgba.
void PrintTo(TRgba const& c, std::ostream* out)
{
    *out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Takes y from the top as the game does, while OpenGL counts rows from the bottom: y 0 reads row
// 599 of the 600. The word holds alpha in its top byte, then red, green and blue, so 0xFFFF0000 is
// opaque red.
TRgba FramePixel(int x, int y)
{
    uint32_t word = 0;
    glFinish();
    glReadPixels(x, 600 - 1 - y, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &word);
    return TRgba{int(word >> 16 & 0xFF), int(word >> 8 & 0xFF), int(word & 0xFF), int(word >> 24)};
}

TRgba TexturePixel(TTexture& texture, int x, int y)
{
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    texture.Lock(&pixels, &pitch);
    // The pitch counts pixels, not bytes, as it indexes colours directly. The colour is copied out
    // before Unlock, after which the pointer is not used.
    TColor32 c = pixels[size_t(y) * pitch + x];
    texture.Unlock();
    return TRgba{c.Red(), c.Green(), c.Blue(), c.Alpha()};
}

TEST_F(PlatformDisplayTest, SetDisplayMakesTheFrameAndClipsToIt)
{
    // The second round sets the display up again over an existing window and must give the same
    // answers.
    for (int call = 0; call < 2; ++call) {
        SetDisplay();
        ASSERT_TRUE(SysWindowExists());
        unsigned width = 0, height = 0;
        // Starts as true, so the false expected below has to be written by GetDisplay.
        bool fullscreen = true;
        mPlatform->GetDisplay(&width, &height, &fullscreen);
        EXPECT_EQ(width, 800u);
        EXPECT_EQ(height, 600u);
        EXPECT_FALSE(fullscreen);
        EXPECT_EQ(TRenderer::GetInstance()->GetClippingRectangle(), TURect(0, 0, 800, 600));
    }
}

TEST_F(PlatformDisplayTest, CaptureIsFilledUprightAtTheFrameEndAndTheFrameStays)
{
    SetDisplay();
    TRenderer* renderer = TRenderer::GetInstance();
    std::shared_ptr<TTexture> capture = TTexture::Create(800, 600, false);
    // A texture that does not match the 800 x 600 frame is not taken, and no capture is pending.
    renderer->SetCaptureTexture(TTexture::Create(1024, 1024, false));
    EXPECT_FALSE(renderer->IsCapturePending());
    renderer->SetCaptureTexture(capture);
    EXPECT_TRUE(renderer->IsCapturePending());
    ASSERT_TRUE(renderer->BeginDraw(false));
    ASSERT_TRUE(renderer->Begin2d());
    renderer->FillRect(TURect(0, 0, 800, 600), TColor(0, 0, 1, 1), nullptr);
    // A red strip over rows 0 to 9 of a blue frame shows which way up the capture is: row 9 must
    // be red and row 10 blue, and an upside-down copy would start with blue.
    renderer->FillRect(TURect(0, 0, 800, 10), TColor(1, 0, 0, 1), nullptr);
    renderer->End2d();
    renderer->EndDraw(false);
    EXPECT_FALSE(renderer->IsCapturePending());
    EXPECT_EQ(TexturePixel(*capture, 0, 0), (TRgba{255, 0, 0, 255}));
    EXPECT_EQ(TexturePixel(*capture, 799, 9), (TRgba{255, 0, 0, 255}));
    EXPECT_EQ(TexturePixel(*capture, 0, 10), (TRgba{0, 0, 255, 255}));
    EXPECT_EQ(TexturePixel(*capture, 799, 599), (TRgba{0, 0, 255, 255}));
    // The frame itself must still hold the picture after it was copied.
    EXPECT_EQ(FramePixel(0, 0), (TRgba{255, 0, 0, 255}));
    EXPECT_EQ(FramePixel(0, 599), (TRgba{0, 0, 255, 255}));
}

TEST_F(PlatformDisplayTest, RenderTargetsAreRefusedInsideAFrame)
{
    SetDisplay();
    TRenderer* renderer = TRenderer::GetInstance();
    std::shared_ptr<TTexture> target = TTexture::Create(64, 64, true);
    ASSERT_TRUE(renderer->BeginDraw(false));
    EXPECT_TRUE(renderer->InDraw());
    // Refused between BeginDraw and EndDraw; the same call succeeds once the frame has ended, and
    // then needs its EndRenderTarget.
    EXPECT_FALSE(renderer->BeginRenderTarget(target, TRenderer::kMergeOpaque));
    renderer->EndDraw(true);
    EXPECT_FALSE(renderer->InDraw());
    EXPECT_TRUE(renderer->BeginRenderTarget(target, TRenderer::kMergeOpaque));
    renderer->EndRenderTarget();
}

TEST_F(PlatformDisplayTest, TitleIsLatin1)
{
    SetDisplay();
    mPlatform->SetWindowTitle("Caf\xe9");
    // SDL takes UTF-8, so the single byte E9 arrives as C3 A9, while the platform's stored title
    // keeps the Latin-1 byte.
    EXPECT_STREQ(SDL_GetWindowTitle(SDL_GL_GetCurrentWindow()), "Caf\xc3\xa9");
    EXPECT_STREQ(Data()->mTitle.c_str(), "Caf\xe9");
}

TEST_F(PlatformDisplayTest, NoClipboardAndFixedAnswers)
{
    EXPECT_FALSE(mPlatform->StringToClipboard("text"));
    EXPECT_EQ(mPlatform->StringFromClipboard().length(), 0u);
    EXPECT_EQ(mPlatform->GetCursorMode(), 0);
    EXPECT_TRUE(mPlatform->GetDisplayReady());
    // Starts at 0 to show that the scale of 1 is really written.
    float scale = 0;
    Data()->GetViewPortScale(&scale);
    EXPECT_EQ(scale, 1.0f);
}

TEST_F(PlatformDisplayTest, ShowCursorSetsTheDrawnCursorFlag)
{
    SetDisplay();
    mPlatform->ShowCursor(false);
    EXPECT_FALSE(Data()->mDrawnCursor);
    mPlatform->ShowCursor(true);
    EXPECT_TRUE(Data()->mDrawnCursor);
}

// The drawn cursor's top-left lies one pixel right of and below the mouse minus the hot spot (1, 1);
// the picture's magenta surround is keyed out.
TEST_F(PlatformDisplayTest, DrawnCursorSitsAtTheMouse)
{
    SetDisplay();
    SysWarpMouse(100, 100);
    // The pointer's move arrives as events, so they are pumped between looks, for about one second
    // at most (100 rounds of 10 ms).
    for (int i = 0; i < 100 && !SysMouseInWindow(); ++i) {
        SDL_PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!SysMouseInWindow())
        GTEST_SKIP() << "the pointer never entered the window";
    TFile::AddMemoryFile("__systemcursor__.png", const_cast<unsigned char*>(gCursor), gCursorSize);
    Data()->SetCursor(TTexture::GetSimple("__systemcursor__.png"), TPoint(1, 1), false);
    // Asked for rather than assumed to be (100, 100); the checks below are relative to it.
    TPoint mouse = TRenderer::GetInstance()->GetDisplayHandler()->GetMouse();
    TRenderer* renderer = TRenderer::GetInstance();
    ASSERT_TRUE(renderer->BeginDraw(false));
    renderer->FillRect(TURect(0, 0, 800, 600), TColor(1, 0, 0, 1), nullptr);
    renderer->EndDraw(true);
    // With the hot spot at (1, 1) the two offsets cancel and the picture's corner lies on the
    // mouse. That corner is surround, so the red frame shows through; one pixel further in is the
    // black outline, and (2, 5) is white.
    EXPECT_EQ(FramePixel(mouse.x, mouse.y), (TRgba{255, 0, 0, 255}));
    EXPECT_EQ(FramePixel(mouse.x + 1, mouse.y + 1), (TRgba{0, 0, 0, 255}));
    EXPECT_EQ(FramePixel(mouse.x + 2, mouse.y + 5), (TRgba{255, 255, 255, 255}));
}

// A stand-in opener on the PATH records the arguments it is given, one a line.
TEST_F(PlatformDisplayTest, BrowserGetsOnlyWebLinksAsOneArgument)
{
    std::string log = mFolder.Path() + "/opened.txt";
    mFolder.Write("bin/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> \"" + log + "\"; done\n");
    std::string bin = mFolder.Path() + "/bin";
    std::system(("chmod +x " + bin + "/xdg-open").c_str());
    ScopedEnvironment path("PATH", (bin + ":" + std::getenv("PATH")).c_str());
    mPlatform->OpenBrowser("file:///etc/passwd");
    mPlatform->OpenBrowser("javascript:alert(1)");
    // A shell would split this at the space and run the touch command. As a single argument it is
    // logged as one line and no file x appears.
    mPlatform->OpenBrowser("https://example.com/a b;$(touch x)");
    mPlatform->OpenBrowser("http://example.com/");
    std::string opened;
    // The opener runs on its own, so the log is polled until it has two lines, for about five
    // seconds at most.
    for (int i = 0; i < 500 && std::count(opened.begin(), opened.end(), '\n') < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        opened = mFolder.Read("opened.txt");
    }
    EXPECT_NE(opened.find("https://example.com/a b;$(touch x)\n"), std::string::npos);
    EXPECT_NE(opened.find("http://example.com/\n"), std::string::npos);
    EXPECT_EQ(opened.find("passwd"), std::string::npos);
    EXPECT_EQ(opened.find("javascript"), std::string::npos);
    EXPECT_FALSE(mFolder.Exists("x"));
}

// Linux keeps one entry in this folder for each thread of the process.
int ThreadCount()
{
    int threads = 0;
    for (auto const& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++threads;
    }
    return threads;
}

// True while a child of the test has ended and is not yet reaped, or is still running; the look
// leaves the child for the platform to reap.
bool ChildLeft()
{
    siginfo_t info{};
    // With WNOHANG the call gives 0 as long as there is a child at all, running or ended, and
    // fails once none is left. WNOWAIT keeps an ended child in place.
    return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

// The opener is reaped by the event fetch's idle turns: no thread waits for it and no zombie stays.
TEST_F(PlatformDisplayTest, TheOpenerStartsNoThreadAndTheIdleTurnsReapIt)
{
    mFolder.Write("bin/xdg-open", "#!/bin/sh\nexit 0\n");
    std::string bin = mFolder.Path() + "/bin";
    std::system(("chmod +x " + bin + "/xdg-open").c_str());
    ScopedEnvironment path("PATH", (bin + ":" + std::getenv("PATH")).c_str());
    int threads = ThreadCount();
    mPlatform->OpenBrowser("https://example.com/");
    EXPECT_EQ(ThreadCount(), threads);
    // Holds even if the opener has already ended, because nothing has reaped it before the first
    // fetch.
    ASSERT_TRUE(ChildLeft());
    // Each fetch gives the platform a turn to reap; the bound keeps a child that stays from
    // hanging the test.
    for (int turn = 0; turn < 10000 && ChildLeft(); ++turn) {
        TEvent event;
        mPlatform->GetEvent(&event);
    }
    EXPECT_FALSE(ChildLeft());
}

// The switch is read once per process, so this runs in a fresh one.
TEST_F(PlatformDisplayTest, FrameRateReportWithTheSwitch)
{
    // This style runs the test program anew for the death test, where the fork of the other style
    // would inherit a switch already read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The time source moves 16 ms per frame, and 1000 / 16 is 62.5 frames a second, which the
    // pattern accepts as 6x.x on standard error. The 30 frames cover 480 ms of that clock, without
    // any real waiting.
    EXPECT_EXIT(
        {
            setenv("TESSERA_SHOWFPS", "1", 1);
            uint32_t now = 5000;
            TPlatform::SetTimeSource([&] { return now; });
            for (int i = 0; i < 30; ++i, now += 16)
                Data()->EndDraw(false);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "fps: 6[0-9]\\.[0-9]+");
}

}  // namespace

// The 800 x 600 frame as the player sees it on screens of other sizes, each on an X server of its own
// without a window manager: the picture fills exactly the letterbox (black bars around it) after
// start-up and after each Option+Return, clicks land through the letterbox, and the desktop's cursor
// is hidden over the window and comes back outside it.
#include "platformfixture.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cmath>
#include <ostream>

#include "graphics/renderer.h"
#include "support/ownxserver.h"
#include "windows/button.h"
#include "windows/screen.h"
#include "windows/windowmanager.h"

namespace {

struct TScreenCase {
    int width, height;
    bool fullscreen;
};

std::ostream& operator<<(std::ostream& out, TScreenCase const& c)
{
    return out << c.width << "x" << c.height << (c.fullscreen ? " full screen" : " windowed");
}

struct TBox {
    int left, top, width, height;
};

// Where the frame must show on the screen: full screen, the largest 4:3 rectangle, centred; windowed,
// the 800 x 600 window in the middle of the screen at 1:1.
TBox Expected(TScreenCase const& c, bool fullscreen)
{
    if (!fullscreen)
        return TBox{(c.width - 800) / 2, (c.height - 600) / 2, 800, 600};
    double scale = std::min(c.width / 800.0, c.height / 600.0);
    int width = int(std::lround(800 * scale)), height = int(std::lround(600 * scale));
    return TBox{(c.width - width) / 2, (c.height - height) / 2, width, height};
}

// The frame: mid grey, with a 40-pixel block of its own colour in each corner.
constexpr unsigned long kGrey = 0x808080, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

void DrawMarkedFrame()
{
    TRenderer* renderer = TRenderer::GetInstance();
    ASSERT_TRUE(renderer->BeginDraw(false));
    renderer->Begin2d();
    renderer->FillRect(TURect(0, 0, 800, 600), TColor(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1), nullptr);
    renderer->FillRect(TURect(0, 0, 40, 40), TColor(1, 0, 0, 1), nullptr);
    renderer->FillRect(TURect(760, 0, 800, 40), TColor(0, 1, 0, 1), nullptr);
    renderer->FillRect(TURect(0, 560, 40, 600), TColor(0, 0, 1, 1), nullptr);
    renderer->FillRect(TURect(760, 560, 800, 600), TColor(1, 1, 1, 1), nullptr);
    renderer->End2d();
    renderer->EndDraw(true);
}

Display* GameDisplay()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    return info.info.x11.display;
}

class LetterboxTest : public testing::TestWithParam<TScreenCase> {
protected:
    LetterboxTest()
        : mServer(GetParam().width, GetParam().height),
          mHome("HOME", mFolder.Path().c_str()),
          mDataHome("XDG_DATA_HOME", (mFolder.Path() + "/data").c_str()),
          mWorkingDirectory(mFolder.Path())
    {
        if (mServer.Started())
            mPlatform = new TPlatform(new TPlatformData(0, nullptr, false));
    }

    // The game's connection to the server goes before the server does.
    ~LetterboxTest() override
    {
        if (mScreenshots)
            XCloseDisplay(mScreenshots);
        delete mPlatform;
        SDL_SetModState(KMOD_NONE);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void SetUp() override
    {
        ASSERT_TRUE(mServer.Started());
        mScreenshots = XOpenDisplay(mServer.Display().c_str());
        ASSERT_NE(mScreenshots, nullptr);
        mPlatform->SetDisplay(800, 600, GetParam().fullscreen);
        KeepGLDriverLoaded();
    }

    TPlatformData* Data() const { return mPlatform->GetData(); }

    // What the X server shows, once it has taken every request of the game's connection.
    unsigned long ScreenPixel(int x, int y)
    {
        if (Display* game = GameDisplay())
            XSync(game, False);
        XImage* image = XGetImage(mScreenshots, DefaultRootWindow(mScreenshots), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return ~0ul;
        unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    void ExpectFrameFillsTheLetterbox(bool fullscreen)
    {
        SCOPED_TRACE(fullscreen ? "in full screen" : "in a window");
        DrawMarkedFrame();
        TBox box = Expected(GetParam(), fullscreen);
        int right = box.left + box.width - 1, bottom = box.top + box.height - 1;
        int middleX = box.left + box.width / 2, middleY = box.top + box.height / 2;
        EXPECT_EQ(ScreenPixel(box.left, box.top), kRed);
        EXPECT_EQ(ScreenPixel(right, box.top), kGreen);
        EXPECT_EQ(ScreenPixel(box.left, bottom), kBlue);
        EXPECT_EQ(ScreenPixel(right, bottom), kWhite);
        EXPECT_EQ(ScreenPixel(middleX, middleY), kGrey);
        if (box.left > 0) {
            EXPECT_EQ(ScreenPixel(box.left - 1, middleY), 0ul);
            EXPECT_EQ(ScreenPixel(right + 1, middleY), 0ul);
        }
        if (box.top > 0) {
            EXPECT_EQ(ScreenPixel(middleX, box.top - 1), 0ul);
            EXPECT_EQ(ScreenPixel(middleX, bottom + 1), 0ul);
        }
    }

    void PressOptionReturn()
    {
        SDL_SetModState(KMOD_LALT);
        SDL_Event down = KeyEvent(SDL_KEYDOWN, SDLK_RETURN);
        SDL_Event up = KeyEvent(SDL_KEYUP, SDLK_RETURN);
        SDL_SetModState(KMOD_NONE);
        FetchAll({down, up});
    }

    // Injects the events, then fetches until both queues are empty; the window manager gets them all.
    std::vector<TEvent> FetchAll(std::vector<SDL_Event> events)
    {
        for (SDL_Event& event : events)
            SDL_PushEvent(&event);
        std::vector<TEvent> fetched;
        while (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0
               || !Data()->mEvents.empty()) {
            TEvent event;
            mPlatform->GetEvent(&event);
            mPlatform->GetWindowManager()->HandleEvent(&event);
            fetched.push_back(event);
        }
        return fetched;
    }

    bool CursorShown() const { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

    void MovePointerTo(int x, int y)
    {
        XWarpPointer(mScreenshots, None, DefaultRootWindow(mScreenshots), 0, 0, 0, 0, x, y);
        XSync(mScreenshots, False);
    }

    OwnXServer mServer;
    TempFolder mFolder;
    ScopedEnvironment mHome;
    ScopedEnvironment mDataHome;
    ScopedWorkingDirectory mWorkingDirectory;
    TPlatform* mPlatform = nullptr;
    Display* mScreenshots = nullptr;
};

TEST_P(LetterboxTest, TheFrameFillsTheLetterboxAtStartUpAndAfterEachSwitch)
{
    bool fullscreen = GetParam().fullscreen;
    ExpectFrameFillsTheLetterbox(fullscreen);
    for (int toggle = 0; toggle < 2; ++toggle) {
        PressOptionReturn();
        fullscreen = !fullscreen;
        ASSERT_EQ(Data()->IsFullscreen(), fullscreen);
        ExpectFrameFillsTheLetterbox(fullscreen);
    }
}

TEST_P(LetterboxTest, TheDesktopCursorIsHiddenOverTheWindowOnlyFromSetUpOn)
{
    EXPECT_FALSE(CursorShown());
    TBox box = Expected(GetParam(), GetParam().fullscreen);
    bool windowCoversScreen = GetParam().fullscreen || box.left == 0;
    if (windowCoversScreen)
        return;
    MovePointerTo(0, 0);
    FetchAll({WindowEvent(SDL_WINDOWEVENT_LEAVE)});
    EXPECT_TRUE(CursorShown());
    MovePointerTo(box.left + box.width / 2, box.top + box.height / 2);
    FetchAll({WindowEvent(SDL_WINDOWEVENT_ENTER)});
    EXPECT_FALSE(CursorShown());
}

INSTANTIATE_TEST_SUITE_P(Screens, LetterboxTest,
                         testing::Values(TScreenCase{800, 600, true}, TScreenCase{800, 600, false},
                                         TScreenCase{1024, 768, true}, TScreenCase{1024, 768, false},
                                         TScreenCase{1920, 1080, true}, TScreenCase{1920, 1080, false}));

class PressAction : public TButton::Action {
public:
    explicit PressAction(int* presses) : mPresses(presses) {}
    void DoAction(TButton*) override { ++*mPresses; }

private:
    int* mPresses;
};

class LetterboxClickTest : public LetterboxTest {};

// A button where the game's Spin button lies, clicked at its centre's place on a 1920 x 1080 full
// screen: 240 + 731 x 1.8 across, 545 x 1.8 down.
TEST_P(LetterboxClickTest, AClickOnTheScreenPressesTheButtonUnderItInTheFrame)
{
    TWindowManager* manager = mPlatform->GetWindowManager();
    auto* button = new TButton;
    button->SetName("spin");
    button->SetWindowPos(685, 525);
    button->SetWindowSize(92, 41);
    int presses = 0;
    button->SetCommand(new PressAction(&presses));
    manager->GetScreen()->AdoptChild(button, true);
    std::vector<TEvent> downs;
    for (TEvent const& event : FetchAll({MotionEvent(1556, 981), ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1556, 981),
                                         ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1556, 981)})) {
        if (event.mType == TEvent::kMouseDown)
            downs.push_back(event);
    }
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].mX, 731);
    EXPECT_EQ(downs[0].mY, 545);
    EXPECT_EQ(presses, 1);
}

INSTANTIATE_TEST_SUITE_P(FullHd, LetterboxClickTest, testing::Values(TScreenCase{1920, 1080, true}));

}  // namespace

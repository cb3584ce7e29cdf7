// The game window under Xvfb: the GL context it asks for, the letterbox mapping of mouse
// positions (those on the bars clamp to the frame's edge), and events of other windows.
#include <gtest/gtest.h>

#include <SDL.h>

#include "linux/sysevents.h"
#include "linux/syswindow.h"

namespace {

// Opens a real 800 x 600 window for each test, then checks its context, its mouse mapping and its
// handling of foreign events. The event layer is started before the window opens, and each test
// first asserts mOpen. Stopping the event layer also closes the window.
class SysWindowTest : public testing::Test {
protected:
    SysWindowTest()
    {
        SysEventsStart();
        mOpen = SysWindowOpen(800, 600, "test", false);
    }
    ~SysWindowTest() override
    {
        // A size of 0 x 0 leaves positions unmapped, so the next test doesn't inherit this one's
        // frame.
        SysWindowSetFrameSize(0, 0);
        SysEventsStop();
    }

    bool mOpen = false;
};

int Attribute(SDL_GLattr attribute)
{
    int value = -1;
    SDL_GL_GetAttribute(attribute, &value);
    return value;
}

}  // namespace

TEST_F(SysWindowTest, OpensOneWindowWithADoubleBufferedCompatibilityContext)
{
    ASSERT_TRUE(mOpen);
    EXPECT_TRUE(SysWindowExists());
    EXPECT_EQ(Attribute(SDL_GL_DOUBLEBUFFER), 1);
    EXPECT_GE(Attribute(SDL_GL_DEPTH_SIZE), 24);
    EXPECT_EQ(Attribute(SDL_GL_CONTEXT_PROFILE_MASK), int(SDL_GL_CONTEXT_PROFILE_COMPATIBILITY));
    EXPECT_NE(SysGLProcAddress("glClear"), nullptr);
    // Opening while the window already stands succeeds too.
    EXPECT_TRUE(SysWindowOpen(800, 600, "test", false));
    EXPECT_TRUE(SysWindowMakeCurrent());
    SysEventsStop();
    EXPECT_FALSE(SysWindowExists());
    SysEventsStart();
    EXPECT_TRUE(SysWindowOpen(640, 480, "again", false));
}

TEST_F(SysWindowTest, MousePositionsAreMappedIntoTheLetterboxedFrame)
{
    ASSERT_TRUE(mOpen);
    // A 400 x 600 frame has bars 200 wide at the sides: x 300 maps to 100, while 199 and 700 clamp
    // to 0 and 399. A 1600 x 600 frame is shown at half size below a bar of 150: y 500 would map
    // to 700 and clamps to 599.
    struct Case {
        int frameWidth, frameHeight, x, y, frameX, frameY;
    } const cases[] = {
        {800, 600, 10, 20, 10, 20},
        {400, 300, 10, 20, 5, 10},
        {400, 600, 300, 300, 100, 300},
        {400, 600, 199, 0, 0, 0},
        {400, 600, 700, 599, 399, 599},
        {1600, 600, 400, 150, 800, 0},
        {1600, 600, 400, 100, 800, 0},
        {1600, 600, 799, 500, 1598, 599},
        {0, 0, 7, 8, 7, 8},
    };
    for (Case const& c : cases) {
        SysWindowSetFrameSize(c.frameWidth, c.frameHeight);
        int x = c.x;
        int y = c.y;
        SysWindowToFrame(&x, &y);
        EXPECT_EQ(x, c.frameX) << c.frameWidth << "x" << c.frameHeight;
        EXPECT_EQ(y, c.frameY) << c.frameWidth << "x" << c.frameHeight;
    }
}

TEST_F(SysWindowTest, EventsOfOtherWindowsAreNoneOfOurs)
{
    ASSERT_TRUE(mOpen);
    SysEvent event;
    // Empties the queue of what opening the window caused, so that the next event fetched is the
    // injected one.
    while (SysWaitEvent(&event, 50)) {
    }
    SDL_Event close = {};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = 9999;
    SDL_PushEvent(&close);
    ASSERT_TRUE(SysWaitEvent(&event, 50));
    EXPECT_EQ(event.kind, SysEvent::kOther);
}

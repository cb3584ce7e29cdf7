// The event fetch: injected SDL events come out as the exact TEvent sequences the framework expects.
#include <signal.h>

#include "core/task.h"
#include "linux/flashhost.h"
#include "platformfixture.h"
#include "support/countingtask.h"

namespace {

struct FetchCase {
    char const* name;
    SDL_Keymod modifiers;
    std::vector<SDL_Event> events;
    std::vector<TEvent> expected;
};

constexpr int32_t kIdle = TEvent::kIdle;
constexpr int32_t kDown = TEvent::kKeyDown;
constexpr int32_t kUp = TEvent::kKeyUp;
constexpr int32_t kChar = TEvent::kChar;
constexpr int32_t kExtended = TEvent::kMouseExtended;
constexpr int32_t kMove = TEvent::kMouseMove;

std::vector<FetchCase> const& KeyCases()
{
    static std::vector<FetchCase> const cases = {
        {"letter", KMOD_NONE, {KeyEvent(SDL_KEYDOWN, SDLK_a), KeyEvent(SDL_KEYUP, SDLK_a)},
         {Record(kDown, 'A'), Record(kChar, 'a'), Record(kUp, 'A')}},
        {"shifted letter", KMOD_LSHIFT, {KeyEvent(SDL_KEYDOWN, SDLK_a)},
         {Record(kDown, 'A', 0, 0, 1), Record(kChar, 'A', 0, 0, 1)}},
        {"shifted digit", KMOD_RSHIFT, {KeyEvent(SDL_KEYDOWN, SDLK_1)},
         {Record(kDown, '!', 0, 0, 1), Record(kChar, '!', 0, 0, 1)}},
        {"caps lock types capitals but is no modifier", KMOD_CAPS, {KeyEvent(SDL_KEYDOWN, SDLK_q)},
         {Record(kDown, 'Q'), Record(kChar, 'Q')}},
        {"num lock is no modifier", KMOD_NUM, {KeyEvent(SDL_KEYDOWN, SDLK_KP_7)},
         {Record(kDown, '7'), Record(kChar, '7')}},
        {"control and alt", SDL_Keymod(KMOD_LCTRL | KMOD_RALT), {KeyEvent(SDL_KEYDOWN, SDLK_s)},
         {Record(kDown, 'S', 0, 0, 6), Record(kChar, 's', 0, 0, 6)}},
        {"return", KMOD_NONE, {KeyEvent(SDL_KEYDOWN, SDLK_RETURN)}, {Record(kDown, 13), Record(kChar, 13)}},
        {"keypad enter", KMOD_NONE, {KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER)}, {Record(kDown, 3), Record(kChar, 3)}},
        {"tab", KMOD_NONE, {KeyEvent(SDL_KEYDOWN, SDLK_TAB)}, {Record(kDown, 9), Record(kChar, 9)}},
        {"backspace", KMOD_NONE, {KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE)}, {Record(kDown, 8), Record(kChar, 8)}},
        {"escape", KMOD_NONE, {KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE)}, {Record(kDown, 27), Record(kChar, 27)}},
        {"delete", KMOD_NONE, {KeyEvent(SDL_KEYDOWN, SDLK_DELETE)}, {Record(kDown, 127), Record(kChar, 127)}},
        {"movement keys", KMOD_NONE,
         {KeyEvent(SDL_KEYDOWN, SDLK_HOME), KeyEvent(SDL_KEYDOWN, SDLK_END), KeyEvent(SDL_KEYDOWN, SDLK_PAGEUP),
          KeyEvent(SDL_KEYDOWN, SDLK_PAGEDOWN)},
         {Record(kDown, 1), Record(kChar, 1), Record(kDown, 4), Record(kChar, 4), Record(kDown, 11),
          Record(kChar, 11), Record(kDown, 12), Record(kChar, 12)}},
        {"arrows", KMOD_NONE,
         {KeyEvent(SDL_KEYDOWN, SDLK_LEFT), KeyEvent(SDL_KEYDOWN, SDLK_RIGHT), KeyEvent(SDL_KEYDOWN, SDLK_UP),
          KeyEvent(SDL_KEYDOWN, SDLK_DOWN)},
         {Record(kDown, TEvent::kLeft), Record(kChar, 28), Record(kDown, TEvent::kRight), Record(kChar, 29),
          Record(kDown, TEvent::kUp), Record(kChar, 30), Record(kDown, TEvent::kDown), Record(kChar, 31)}},
        {"F1 to F4 on key down only, no character", KMOD_NONE,
         {KeyEvent(SDL_KEYDOWN, SDLK_F1), KeyEvent(SDL_KEYDOWN, SDLK_F4), KeyEvent(SDL_KEYUP, SDLK_F1)},
         {Record(kDown, 112), Record(kDown, 115), Record(kUp, 16)}},
        {"other function keys", KMOD_NONE, {KeyEvent(SDL_KEYDOWN, SDLK_F5), KeyEvent(SDL_KEYUP, SDLK_F5)},
         {Record(kDown, 0), Record(kUp, 16)}},
        {"a modifier key alone", KMOD_LSHIFT, {KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT)}, {Record(kIdle, 0, 0, 0, 1)}},
        {"option and F1 switch the overlay", KMOD_LALT, {KeyEvent(SDL_KEYDOWN, SDLK_F1)},
         {Record(kIdle, 0, 0, 0, 4)}},
        {"text is no key without unicode input", KMOD_NONE, {TextEvent("x")}, {Record(kIdle)}},
        {"the text behind a key down is its character", KMOD_LSHIFT,
         {KeyEvent(SDL_KEYDOWN, SDLK_7), TextEvent("/"), KeyEvent(SDL_KEYDOWN, SDLK_e), TextEvent("\xC3\xA9")},
         {Record(kDown, '/', 0, 0, 1), Record(kChar, '/', 0, 0, 1), Record(kDown, 'E', 0, 0, 1),
          Record(kChar, 'E', 0, 0, 1)}},
    };
    return cases;
}

std::vector<FetchCase> const& MouseCases()
{
    static std::vector<FetchCase> const cases = {
        {"left click", KMOD_NONE,
         {ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20)},
         {Record(TEvent::kMouseDown, 0, 10, 20), Record(TEvent::kMouseUp, 0, 10, 20), Record(kMove, 0, 10, 20)}},
        {"right click is the second button", KMOD_NONE,
         {ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 3, 4), ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 3, 4)},
         {Record(kExtended, 1, 3, 4), Record(kExtended, 0, 3, 4), Record(kMove, 0, 3, 4)}},
        {"middle click is the third button", KMOD_NONE,
         {ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 3, 4), ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 3, 4)},
         {Record(kExtended, 3, 3, 4), Record(kExtended, 2, 3, 4), Record(kMove, 0, 3, 4)}},
        {"control-click", KMOD_LCTRL,
         {ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6), ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 6)},
         {Record(kExtended, 1, 5, 6, 2), Record(kExtended, 0, 5, 6, 2), Record(kMove, 0, 5, 6, 2)}},
        {"alt-click", KMOD_LALT,
         {ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6), ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 6)},
         {Record(kExtended, 3, 5, 6, 4), Record(kExtended, 2, 5, 6, 4), Record(kMove, 0, 5, 6, 4)}},
        {"a further button", KMOD_NONE, {ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1)}, {Record(kIdle)}},
        {"wheel", KMOD_NONE, {WheelEvent(0, 1), WheelEvent(0, -2), WheelEvent(3, 0), WheelEvent(-1, 0)},
         {Record(kExtended, 6), Record(kExtended, 7), Record(kExtended, 4), Record(kExtended, 5)}},
        {"motion is coalesced", KMOD_NONE,
         {MotionEvent(1, 1), MotionEvent(2, 2), MotionEvent(3, 3), ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 3),
          MotionEvent(4, 4)},
         {Record(kMove, 0, 3, 3), Record(TEvent::kMouseDown, 0, 3, 3), Record(kMove, 0, 4, 4)}},
        {"leaving the window", KMOD_NONE, {WindowEvent(SDL_WINDOWEVENT_LEAVE)}, {Record(TEvent::kMouseLeave)}},
        {"entering the window", KMOD_NONE, {WindowEvent(SDL_WINDOWEVENT_ENTER)}, {Record(kIdle)}},
    };
    return cases;
}

std::vector<FetchCase> const& WindowCases()
{
    static std::vector<FetchCase> const cases = {
        {"focus", KMOD_NONE, {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {Record(TEvent::kActivate, 0), Record(TEvent::kActivate, 1)}},
        {"minimise and restore", KMOD_NONE,
         {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_RESTORED),
          WindowEvent(SDL_WINDOWEVENT_RESTORED)},
         {Record(TEvent::kActivate, 0), Record(TEvent::kActivate, 1), Record(kIdle)}},
        {"exposed and resized", KMOD_NONE,
         {WindowEvent(SDL_WINDOWEVENT_EXPOSED), WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)},
         {Record(kIdle), Record(kIdle)}},
        {"window close", KMOD_NONE, {WindowEvent(SDL_WINDOWEVENT_CLOSE)},
         {Record(kIdle), Record(TEvent::kCloseRequest)}},
        {"quit", KMOD_NONE, {QuitEvent()}, {Record(kIdle), Record(TEvent::kCloseRequest)}},
    };
    return cases;
}

class EventFetchTest : public PlatformTest {
protected:
    void Check(std::vector<FetchCase> const& cases)
    {
        for (FetchCase const& c : cases) {
            SCOPED_TRACE(c.name);
            SDL_SetModState(c.modifiers);
            std::vector<SDL_Event> events;
            for (SDL_Event event : c.events) {
                if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
                    event.key.keysym.mod = Uint16(c.modifiers);
                events.push_back(event);
            }
            EXPECT_EQ(Fetch(events), c.expected);
        }
        SDL_SetModState(KMOD_NONE);
    }
};

}  // namespace

TEST_F(EventFetchTest, Keys)
{
    Check(KeyCases());
}

TEST_F(EventFetchTest, Mouse)
{
    Check(MouseCases());
}

TEST_F(EventFetchTest, WindowAndApplication)
{
    Check(WindowCases());
}

TEST_F(EventFetchTest, FocusSetsTheForegroundFlag)
{
    Fetch({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_FALSE(mPlatform->IsForeground());
    Fetch({WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_TRUE(mPlatform->IsForeground());
}

TEST_F(EventFetchTest, OptionReturnTogglesFullScreenInsteadOfAKey)
{
    SDL_SetModState(KMOD_LALT);
    std::vector<TEvent> toggle = {Record(TEvent::kFullscreenToggle, 0, 0, 0, 4)};
    EXPECT_EQ(Fetch({KeyEvent(SDL_KEYDOWN, SDLK_RETURN)}), toggle);
    EXPECT_TRUE(mPlatform->IsFullscreen());
    EXPECT_EQ(Fetch({KeyEvent(SDL_KEYDOWN, SDLK_RETURN)}), toggle);
    EXPECT_FALSE(mPlatform->IsFullscreen());
    gbFlashPlaying = true;
    EXPECT_EQ(Fetch({KeyEvent(SDL_KEYDOWN, SDLK_RETURN)}), std::vector<TEvent>{Record(kIdle, 0, 0, 0, 4)});
    gbFlashPlaying = false;
    EXPECT_FALSE(mPlatform->IsFullscreen());
}

TEST_F(EventFetchTest, UnicodeInputMakesTheKeyRecordsFromText)
{
    Data()->mUnicodeInput = true;
    std::vector<TEvent> expected = {Record(kDown, 'A'), Record(kChar, 'a'),
                                    Record(kDown, -23), Record(kChar, 233),
                                    Record(kDown, '?'), Record(kChar, '?'),
                                    Record(kDown, 13), Record(kChar, 13),
                                    Record(kIdle)};
    EXPECT_EQ(Fetch({KeyEvent(SDL_KEYDOWN, SDLK_a), TextEvent("a"), KeyEvent(SDL_KEYDOWN, SDLK_e),
                     TextEvent("\xC3\xA9"), TextEvent("\xE2\x82\xAC"), KeyEvent(SDL_KEYDOWN, SDLK_RETURN),
                     KeyEvent(SDL_KEYDOWN, SDLK_F5)}),
              expected);
}

TEST_F(EventFetchTest, ExitTwiceGivesOneQuit)
{
    mPlatform->Exit(0);
    mPlatform->Exit(0);
    TEvent event;
    mPlatform->GetEvent(&event);
    EXPECT_EQ(event, Record(TEvent::kQuit));
    mPlatform->GetEvent(&event);
    EXPECT_EQ(event, Record(kIdle));
}

TEST_F(EventFetchTest, QueuedRecordsComeNewestFirstBeforeTheSystemIsAsked)
{
    mPlatform->CreateApplicationWindow();
    Data()->mEvents.push_back(Record(kChar, 'z'));
    SDL_Event key = KeyEvent(SDL_KEYDOWN, SDLK_b);
    SDL_PushEvent(&key);
    TEvent event;
    mPlatform->GetEvent(&event);
    EXPECT_EQ(event, Record(kChar, 'z'));
    mPlatform->GetEvent(&event);
    EXPECT_EQ(event, Record(kIdle));
    mPlatform->GetEvent(&event);
    EXPECT_EQ(event, Record(kDown, 'B'));
}

TEST_F(EventFetchTest, IdleTurnsRunTheIdleTasks)
{
    int runs = 0;
    mPlatform->AdoptTask(new CountingTask(&runs));
    Fetch({KeyEvent(SDL_KEYDOWN, SDLK_c)});
    EXPECT_EQ(runs, 0);
    TEvent event;
    mPlatform->GetEvent(&event);
    EXPECT_EQ(event, Record(kIdle));
    EXPECT_EQ(runs, 1);
}

TEST_F(EventFetchTest, TerminationSignalIsACloseRequest)
{
    raise(SIGTERM);
    TEvent event;
    mPlatform->GetEvent(&event);
    EXPECT_EQ(event, Record(TEvent::kCloseRequest));
    mPlatform->GetEvent(&event);
    EXPECT_EQ(event, Record(kIdle));
}

// The event fetch: injected SDL events come out as the exact TEvent sequences the framework expects.
#include <signal.h>

#include "core/task.h"
#include "linux/flashhost.h"
#include "platformfixture.h"
#include "support/countingtask.h"

namespace {

// One row of the tables below: SDL events to inject, the modifier state they happen under, and the
// exact records that must come out. The name only labels failures.
struct FetchCase {
    char const* name;
    // Given once per row. Check writes it both to SDL's global modifier state and into the key
    // events, because SDL's button and wheel events carry no modifier field of their own.
    SDL_Keymod modifiers;
    std::vector<SDL_Event> events;
    // The whole sequence, idle records included. An event that means nothing to the framework
    // still shows up as one idle record, as a lone shift key does.
    std::vector<TEvent> expected;
};

// The expectations read type, code, x, y, modifiers. The modifier number is a sum of bits: 1 for
// shift, 2 for control, 4 for alt, so control and alt together are 6. Caps lock and num lock add
// nothing.
constexpr int32_t kIdle = TEvent::kIdle;
constexpr int32_t kDown = TEvent::kKeyDown;
constexpr int32_t kUp = TEvent::kKeyUp;
constexpr int32_t kChar = TEvent::kChar;
constexpr int32_t kExtended = TEvent::kMouseExtended;
constexpr int32_t kMove = TEvent::kMouseMove;

// A key down gives two records, the key and then its character, while a key up gives one. The key
// record holds the capital or the shifted symbol, the character record what was typed: plain A
// gives 'A', 'a' and on release 'A'. Function keys have no character record. Text behind a key
// down replaces both values when it is "/", but the two-byte é leaves the E as it was.
std::vector<FetchCase> const& KeyCases()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for the caller.
    static std::vector<FetchCase> const cases = {
        {"letter", KMOD_NONE, {KeyEvent(SDL_KEYDOWN, SDLK_a), KeyEvent(SDL_KEYUP, SDLK_a)},
         {EventOf(kDown, 'A'), EventOf(kChar, 'a'), EventOf(kUp, 'A')}},
        {"shifted letter", KMOD_LSHIFT, {KeyEvent(SDL_KEYDOWN, SDLK_a)},
         {EventOf(kDown, 'A', 0, 0, 1), EventOf(kChar, 'A', 0, 0, 1)}},
        {"shifted digit", KMOD_RSHIFT, {KeyEvent(SDL_KEYDOWN, SDLK_1)},
         {EventOf(kDown, '!', 0, 0, 1), EventOf(kChar, '!', 0, 0, 1)}},
        {"caps lock types capitals but is no modifier", KMOD_CAPS, {KeyEvent(SDL_KEYDOWN, SDLK_q)},
         {EventOf(kDown, 'Q'), EventOf(kChar, 'Q')}},
        {"num lock is no modifier", KMOD_NUM, {KeyEvent(SDL_KEYDOWN, SDLK_KP_7)},
         {EventOf(kDown, '7'), EventOf(kChar, '7')}},
        {"control and alt", SDL_Keymod(KMOD_LCTRL | KMOD_RALT), {KeyEvent(SDL_KEYDOWN, SDLK_s)},
         {EventOf(kDown, 'S', 0, 0, 6), EventOf(kChar, 's', 0, 0, 6)}},
        {"return", KMOD_NONE, {KeyEvent(SDL_KEYDOWN, SDLK_RETURN)}, {EventOf(kDown, 13), EventOf(kChar, 13)}},
        {"keypad enter", KMOD_NONE, {KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER)}, {EventOf(kDown, 3), EventOf(kChar, 3)}},
        {"tab", KMOD_NONE, {KeyEvent(SDL_KEYDOWN, SDLK_TAB)}, {EventOf(kDown, 9), EventOf(kChar, 9)}},
        {"backspace", KMOD_NONE, {KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE)}, {EventOf(kDown, 8), EventOf(kChar, 8)}},
        {"escape", KMOD_NONE, {KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE)}, {EventOf(kDown, 27), EventOf(kChar, 27)}},
        {"delete", KMOD_NONE, {KeyEvent(SDL_KEYDOWN, SDLK_DELETE)}, {EventOf(kDown, 127), EventOf(kChar, 127)}},
        {"movement keys", KMOD_NONE,
         {KeyEvent(SDL_KEYDOWN, SDLK_HOME), KeyEvent(SDL_KEYDOWN, SDLK_END), KeyEvent(SDL_KEYDOWN, SDLK_PAGEUP),
          KeyEvent(SDL_KEYDOWN, SDLK_PAGEDOWN)},
         {EventOf(kDown, 1), EventOf(kChar, 1), EventOf(kDown, 4), EventOf(kChar, 4), EventOf(kDown, 11),
          EventOf(kChar, 11), EventOf(kDown, 12), EventOf(kChar, 12)}},
        {"arrows", KMOD_NONE,
         {KeyEvent(SDL_KEYDOWN, SDLK_LEFT), KeyEvent(SDL_KEYDOWN, SDLK_RIGHT), KeyEvent(SDL_KEYDOWN, SDLK_UP),
          KeyEvent(SDL_KEYDOWN, SDLK_DOWN)},
         {EventOf(kDown, TEvent::kLeft), EventOf(kChar, 28), EventOf(kDown, TEvent::kRight), EventOf(kChar, 29),
          EventOf(kDown, TEvent::kUp), EventOf(kChar, 30), EventOf(kDown, TEvent::kDown), EventOf(kChar, 31)}},
        {"F1 to F4 on key down only, no character", KMOD_NONE,
         {KeyEvent(SDL_KEYDOWN, SDLK_F1), KeyEvent(SDL_KEYDOWN, SDLK_F4), KeyEvent(SDL_KEYUP, SDLK_F1)},
         {EventOf(kDown, 112), EventOf(kDown, 115), EventOf(kUp, 16)}},
        {"other function keys", KMOD_NONE, {KeyEvent(SDL_KEYDOWN, SDLK_F5), KeyEvent(SDL_KEYUP, SDLK_F5)},
         {EventOf(kDown, 0), EventOf(kUp, 16)}},
        {"a modifier key alone", KMOD_LSHIFT, {KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT)}, {EventOf(kIdle, 0, 0, 0, 1)}},
        {"option and F1 switch the overlay", KMOD_LALT, {KeyEvent(SDL_KEYDOWN, SDLK_F1)},
         {EventOf(kIdle, 0, 0, 0, 4)}},
        {"text is no key without unicode input", KMOD_NONE, {TextEvent("x")}, {EventOf(kIdle)}},
        {"the text behind a key down is its character", KMOD_LSHIFT,
         {KeyEvent(SDL_KEYDOWN, SDLK_7), TextEvent("/"), KeyEvent(SDL_KEYDOWN, SDLK_e), TextEvent("\xC3\xA9")},
         {EventOf(kDown, '/', 0, 0, 1), EventOf(kChar, '/', 0, 0, 1), EventOf(kDown, 'E', 0, 0, 1),
          EventOf(kChar, 'E', 0, 0, 1)}},
    };
    return cases;
}

// The left button has its own down and up records; the rest share the extended type and differ by
// code. The second button is 1 down and 0 up, the third 3 down and 2 up, and the wheel gives 6 up,
// 7 down, 4 right and 5 left. The size of a wheel step is dropped: -2 is still one record. Control
// or alt turns a left click into the second or third button. After a release comes a move record
// at the same point.
std::vector<FetchCase> const& MouseCases()
{
    // In the coalescing row the motions to (1, 1), (2, 2) and (3, 3) become one move to (3, 3).
    // The motion to (4, 4) stays apart because a button event lies between them, so moves and
    // clicks keep their order.
    static std::vector<FetchCase> const cases = {
        {"left click", KMOD_NONE,
         {ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20)},
         {EventOf(TEvent::kMouseDown, 0, 10, 20), EventOf(TEvent::kMouseUp, 0, 10, 20), EventOf(kMove, 0, 10, 20)}},
        {"right click is the second button", KMOD_NONE,
         {ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 3, 4), ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 3, 4)},
         {EventOf(kExtended, 1, 3, 4), EventOf(kExtended, 0, 3, 4), EventOf(kMove, 0, 3, 4)}},
        {"middle click is the third button", KMOD_NONE,
         {ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 3, 4), ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 3, 4)},
         {EventOf(kExtended, 3, 3, 4), EventOf(kExtended, 2, 3, 4), EventOf(kMove, 0, 3, 4)}},
        {"control-click", KMOD_LCTRL,
         {ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6), ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 6)},
         {EventOf(kExtended, 1, 5, 6, 2), EventOf(kExtended, 0, 5, 6, 2), EventOf(kMove, 0, 5, 6, 2)}},
        {"alt-click", KMOD_LALT,
         {ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6), ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 6)},
         {EventOf(kExtended, 3, 5, 6, 4), EventOf(kExtended, 2, 5, 6, 4), EventOf(kMove, 0, 5, 6, 4)}},
        {"a further button", KMOD_NONE, {ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1)}, {EventOf(kIdle)}},
        {"wheel", KMOD_NONE, {WheelEvent(0, 1), WheelEvent(0, -2), WheelEvent(3, 0), WheelEvent(-1, 0)},
         {EventOf(kExtended, 6), EventOf(kExtended, 7), EventOf(kExtended, 4), EventOf(kExtended, 5)}},
        {"motion is coalesced", KMOD_NONE,
         {MotionEvent(1, 1), MotionEvent(2, 2), MotionEvent(3, 3), ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 3),
          MotionEvent(4, 4)},
         {EventOf(kMove, 0, 3, 3), EventOf(TEvent::kMouseDown, 0, 3, 3), EventOf(kMove, 0, 4, 4)}},
        {"leaving the window", KMOD_NONE, {WindowEvent(SDL_WINDOWEVENT_LEAVE)}, {EventOf(TEvent::kMouseLeave)}},
        {"entering the window", KMOD_NONE, {WindowEvent(SDL_WINDOWEVENT_ENTER)}, {EventOf(kIdle)}},
    };
    return cases;
}

// Activation is reported on a change only: the second restore finds the window already active and
// gives an idle record. A window close and a quit each give two records, an idle one and then the
// close request.
std::vector<FetchCase> const& WindowCases()
{
    static std::vector<FetchCase> const cases = {
        {"focus", KMOD_NONE, {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {EventOf(TEvent::kActivate, 0), EventOf(TEvent::kActivate, 1)}},
        {"minimise and restore", KMOD_NONE,
         {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_RESTORED),
          WindowEvent(SDL_WINDOWEVENT_RESTORED)},
         {EventOf(TEvent::kActivate, 0), EventOf(TEvent::kActivate, 1), EventOf(kIdle)}},
        {"exposed and resized", KMOD_NONE,
         {WindowEvent(SDL_WINDOWEVENT_EXPOSED), WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)},
         {EventOf(kIdle), EventOf(kIdle)}},
        {"window close", KMOD_NONE, {WindowEvent(SDL_WINDOWEVENT_CLOSE)},
         {EventOf(kIdle), EventOf(TEvent::kCloseRequest)}},
        {"quit", KMOD_NONE, {QuitEvent()}, {EventOf(kIdle), EventOf(TEvent::kCloseRequest)}},
    };
    return cases;
}

// All rows of a table run on one platform object, so state carries over from row to row. The focus
// row therefore has to end with the focus gained, or the minimise row would start from an inactive
// window.
class EventFetchTest : public PlatformTest {
protected:
    void Check(std::vector<FetchCase> const& cases)
    {
        for (FetchCase const& c : cases) {
            // Adds the row's name to a failure message. The comparison below does not stop the
            // test, so the remaining rows still run.
            SCOPED_TRACE(c.name);
            // Must come before the fetch: for mouse events this global state is the only source of
            // the modifiers.
            SDL_SetModState(c.modifiers);
            std::vector<SDL_Event> events;
            // A copy on purpose, since the table is const and shared and the modifiers are written
            // into the event.
            for (SDL_Event event : c.events) {
                // SDL_Event is a union, so writing the key's modifier field in a button or motion
                // event would overwrite that event's own data.
                if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
                    event.key.keysym.mod = Uint16(c.modifiers);
                events.push_back(event);
            }
            EXPECT_EQ(Fetch(events), c.expected);
        }
        // The modifier state belongs to SDL, not to the fixture, and would otherwise reach the
        // next test.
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

// Losing the focus comes first, so the flag has to change in both directions and cannot pass on
// its starting value.
TEST_F(EventFetchTest, FocusSetsTheForegroundFlag)
{
    Fetch({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_FALSE(mPlatform->IsForeground());
    Fetch({WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_TRUE(mPlatform->IsForeground());
}

// The key press is consumed by the switch: one toggle record comes out, with neither key nor
// character record. Pressing it again goes back to the window.
TEST_F(EventFetchTest, OptionReturnTogglesFullScreenInsteadOfAKey)
{
    SDL_SetModState(KMOD_LALT);
    std::vector<TEvent> toggle = {EventOf(TEvent::kFullscreenToggle, 0, 0, 0, 4)};
    EXPECT_EQ(Fetch({KeyEvent(SDL_KEYDOWN, SDLK_RETURN)}), toggle);
    EXPECT_TRUE(mPlatform->IsFullscreen());
    EXPECT_EQ(Fetch({KeyEvent(SDL_KEYDOWN, SDLK_RETURN)}), toggle);
    EXPECT_FALSE(mPlatform->IsFullscreen());
    // While a movie is marked as playing, the same keys give a bare idle record and the window
    // mode stays as it is.
    gbFlashPlaying = true;
    EXPECT_EQ(Fetch({KeyEvent(SDL_KEYDOWN, SDLK_RETURN)}), std::vector<TEvent>{EventOf(kIdle, 0, 0, 0, 4)});
    // A global that outlives this fixture, so it is put back by hand.
    gbFlashPlaying = false;
    EXPECT_FALSE(mPlatform->IsFullscreen());
}

// In this mode the key downs for a and e add no records; the text events behind them make both the
// key and the character record. Return still works from the key itself, and F5 ends as idle.
TEST_F(EventFetchTest, UnicodeInputMakesTheKeyRecordsFromText)
{
    Data()->mUnicodeInput = true;
    // The é is 233 in Latin-1. Its key record holds that byte as a signed value, 233 - 256 = -23,
    // while the character record keeps 233. The euro sign has no Latin-1 code and becomes '?'.
    std::vector<TEvent> expected = {EventOf(kDown, 'A'), EventOf(kChar, 'a'),
                                    EventOf(kDown, -23), EventOf(kChar, 233),
                                    EventOf(kDown, '?'), EventOf(kChar, '?'),
                                    EventOf(kDown, 13), EventOf(kChar, 13),
                                    EventOf(kIdle)};
    EXPECT_EQ(Fetch({KeyEvent(SDL_KEYDOWN, SDLK_a), TextEvent("a"), KeyEvent(SDL_KEYDOWN, SDLK_e),
                     TextEvent("\xC3\xA9"), TextEvent("\xE2\x82\xAC"), KeyEvent(SDL_KEYDOWN, SDLK_RETURN),
                     KeyEvent(SDL_KEYDOWN, SDLK_F5)}),
              expected);
}

// The second call must not queue another quit, so the fetch after the first quit record is already
// idle.
TEST_F(EventFetchTest, ExitTwiceGivesOneQuit)
{
    mPlatform->Exit(0);
    mPlatform->Exit(0);
    TEvent event;
    mPlatform->GetEvent(&event);
    EXPECT_EQ(event, EventOf(TEvent::kQuit));
    mPlatform->GetEvent(&event);
    EXPECT_EQ(event, EventOf(kIdle));
}

TEST_F(EventFetchTest, QueuedRecordsComeNewestFirstBeforeTheSystemIsAsked)
{
    mPlatform->CreateApplicationWindow();
    // Put straight into the platform's record queue, past SDL. It comes out first, then an idle
    // record, and the SDL key pushed afterwards is reached only by the third fetch.
    Data()->mEvents.push_back(EventOf(kChar, 'z'));
    SDL_Event key = KeyEvent(SDL_KEYDOWN, SDLK_b);
    SDL_PushEvent(&key);
    TEvent event;
    mPlatform->GetEvent(&event);
    EXPECT_EQ(event, EventOf(kChar, 'z'));
    mPlatform->GetEvent(&event);
    EXPECT_EQ(event, EventOf(kIdle));
    mPlatform->GetEvent(&event);
    EXPECT_EQ(event, EventOf(kDown, 'B'));
}

TEST_F(EventFetchTest, IdleTurnsRunTheIdleTasks)
{
    int runs = 0;
    mPlatform->AdoptTask(new CountingTask(&runs));
    // Fetches that deliver key records leave the tasks alone; the count moves only when a fetch
    // comes back idle, and then by one.
    Fetch({KeyEvent(SDL_KEYDOWN, SDLK_c)});
    EXPECT_EQ(runs, 0);
    TEvent event;
    mPlatform->GetEvent(&event);
    EXPECT_EQ(event, EventOf(kIdle));
    EXPECT_EQ(runs, 1);
}

TEST_F(EventFetchTest, TerminationSignalIsACloseRequest)
{
    // raise returns only after the signal handler has run, so the request is already noted when
    // the first fetch asks. One signal gives one close request, and the next fetch is idle.
    raise(SIGTERM);
    TEvent event;
    mPlatform->GetEvent(&event);
    EXPECT_EQ(event, EventOf(TEvent::kCloseRequest));
    mPlatform->GetEvent(&event);
    EXPECT_EQ(event, EventOf(kIdle));
}

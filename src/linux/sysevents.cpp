// The system's input events: SDL's queue read with a time-out and reduced to SysEvent.
#include "linux/sysevents.h"

#include <SDL.h>
#include <signal.h>

#include "linux/syskeys.h"
#include "linux/sysmouse.h"
#include "linux/syswindow.h"

namespace {

volatile sig_atomic_t sQuitSignals = 0;
struct sigaction sPreviousInterrupt;
struct sigaction sPreviousTerminate;
bool sStarted = false;

void OnQuitSignal(int)
{
    sQuitSignals = 1;
}

void CatchQuitSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &sPreviousInterrupt);
    sigaction(SIGTERM, &action, &sPreviousTerminate);
}

void FillPosition(SysEvent* event, int x, int y)
{
    SysWindowToFrame(&x, &y);
    event->x = x;
    event->y = y;
}

// The first UTF-16 unit of UTF-8 text: a code point beyond 16 bits gives its lead surrogate.
int FirstTextUnit(char const* text)
{
    unsigned char const* bytes = reinterpret_cast<unsigned char const*>(text);
    unsigned lead = bytes[0];
    int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0)
        return '?';
    if (length == 1)
        return int(lead);
    unsigned point = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return '?';
        point = (point << 6) | (bytes[i] & 0x3F);
    }
    return point < 0x10000 ? int(point) : int(0xD800 + ((point - 0x10000) >> 10));
}

bool IsPrintable(int character)
{
    return character >= 32 && character < 127;
}

// The text a key down typed comes right behind it in the queue; taking it with the key
// gives the character of the keyboard's own layout.
int TakeTypedText()
{
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 || next.type != SDL_TEXTINPUT)
        return 0;
    SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    return FirstTextUnit(next.text.text);
}

int32_t ModifierFlags(Uint16 state)
{
    int32_t modifiers = 0;
    if (state & KMOD_SHIFT)
        modifiers |= 1;
    if (state & KMOD_CTRL)
        modifiers |= 2;
    if (state & KMOD_ALT)
        modifiers |= 4;
    return modifiers;
}

void ReadKey(SDL_KeyboardEvent const& key, SysEvent* event)
{
    SysKey mapped = SysKeyFromSdl(key.keysym.sym, key.keysym.mod);
    if (mapped.modifierOnly) {
        event->kind = SysEvent::kOther;
        return;
    }
    event->kind = key.type == SDL_KEYDOWN ? SysEvent::kKeyDown : SysEvent::kKeyUp;
    event->modifiers = ModifierFlags(key.keysym.mod);
    event->character = mapped.character;
    event->functionKey = mapped.functionKey;
    if (key.type != SDL_KEYDOWN)
        return;
    event->text = TakeTypedText();
    if (IsPrintable(mapped.character) && IsPrintable(event->text))
        event->character = event->text;
}

void ReadWindowEvent(SDL_WindowEvent const& window, SysEvent* event)
{
    event->kind = SysEvent::kOther;
    if (!SysWindowOwns(window.windowID))
        return;
    switch (window.event) {
    case SDL_WINDOWEVENT_ENTER: event->kind = SysEvent::kEnter; break;
    case SDL_WINDOWEVENT_LEAVE:
        event->kind = SysEvent::kLeave;
        SysMouseFramePosition(&event->x, &event->y);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: event->kind = SysEvent::kFocusGained; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: event->kind = SysEvent::kFocusLost; break;
    case SDL_WINDOWEVENT_MINIMIZED: event->kind = SysEvent::kMinimized; break;
    case SDL_WINDOWEVENT_RESTORED: event->kind = SysEvent::kRestored; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        SysWindowRefreshSize();
        event->kind = SysEvent::kResized;
        break;
    case SDL_WINDOWEVENT_EXPOSED: event->kind = SysEvent::kExposed; break;
    case SDL_WINDOWEVENT_CLOSE: event->kind = SysEvent::kClose; break;
    default: break;
    }
}

// Motion events queued right behind this one are dropped for the last of them,
// so one fetch never hands out more than one move.
void TakeQueuedMotion(SDL_Event* motion)
{
    SDL_Event next;
    while (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1
           && next.type == SDL_MOUSEMOTION)
        SDL_PeepEvents(motion, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
}

int Wheel(Sint32 amount, Uint32 direction)
{
    return direction == SDL_MOUSEWHEEL_FLIPPED ? -amount : amount;
}

void ReadEvent(SDL_Event* sdl, SysEvent* event)
{
    *event = SysEvent();
    event->kind = SysEvent::kOther;
    event->modifiers = SysModifiers();
    switch (sdl->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: ReadKey(sdl->key, event); break;
    case SDL_TEXTINPUT:
        event->kind = SysEvent::kText;
        event->character = FirstTextUnit(sdl->text.text);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        static constexpr int kButtons[] = {0, 1, 3, 2};
        Uint8 button = sdl->button.button;
        event->kind = sdl->type == SDL_MOUSEBUTTONDOWN ? SysEvent::kButtonDown : SysEvent::kButtonUp;
        event->button = button < 4 ? kButtons[button] : button;
        FillPosition(event, sdl->button.x, sdl->button.y);
        break;
    }
    case SDL_MOUSEMOTION:
        TakeQueuedMotion(sdl);
        event->kind = SysEvent::kMotion;
        FillPosition(event, sdl->motion.x, sdl->motion.y);
        break;
    case SDL_MOUSEWHEEL:
        event->kind = SysEvent::kWheel;
        event->wheelX = Wheel(sdl->wheel.x, sdl->wheel.direction);
        event->wheelY = Wheel(sdl->wheel.y, sdl->wheel.direction);
        SysMouseFramePosition(&event->x, &event->y);
        break;
    case SDL_WINDOWEVENT: ReadWindowEvent(sdl->window, event); break;
    case SDL_DISPLAYEVENT: event->kind = SysEvent::kDisplayChanged; break;
    case SDL_QUIT: event->kind = SysEvent::kQuit; break;
    default: break;
    }
}

}  // namespace

bool SysEventsStart()
{
    if (sStarted)
        return true;
    // Our own handlers turn the signals into close requests, so the game still saves.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        return false;
    CatchQuitSignals();
    sQuitSignals = 0;
    sStarted = true;
    return true;
}

// The display connection itself stays open until the process ends: closing it unloads
// the GL driver, whose allocations a leak check can then no longer tell from ours. The
// window and its context are gone, so full screen is left.
void SysEventsStop()
{
    if (!sStarted)
        return;
    SysWindowClose();
    sigaction(SIGINT, &sPreviousInterrupt, nullptr);
    sigaction(SIGTERM, &sPreviousTerminate, nullptr);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    sStarted = false;
}

bool SysWaitEvent(SysEvent* event, int timeoutMs)
{
    SDL_Event sdl;
    if (!SDL_WaitEventTimeout(&sdl, timeoutMs))
        return false;
    ReadEvent(&sdl, event);
    return true;
}

bool SysTakeQuitSignal()
{
    if (!sQuitSignals)
        return false;
    sQuitSignals = 0;
    return true;
}

int32_t SysModifiers()
{
    return ModifierFlags(Uint16(SDL_GetModState()));
}

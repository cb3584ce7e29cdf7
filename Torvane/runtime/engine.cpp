// The engine's run: start-up, main loop, shutdown, pause, activity and forced frames.
#include "Torvane/runtime/engine.h"

#include <algorithm>
#include <cstdint>

#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/ctvtimer.h"
#include "Torvane/runtime/ctvwindow.h"
#include "Torvane/runtime/drawing.h"
#include "Torvane/runtime/framebracket.h"
#include "Torvane/runtime/globalevents.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/keyevents.h"
#include "Torvane/runtime/screen.h"
#include "Torvane/runtime/soundid.h"
#include "core/clock.h"
#include "core/event.h"
#include "graphics/renderer.h"
#include "image/decodeahead.h"
#include "platform/platform.h"
#include "windows/textedit.h"
#include "windows/windowmanager.h"

namespace {

// Runs the engine from window creation to shutdown. Initialize brings up renderer options, window
// and clock, calls load, and then feeds platform events to RunEngineTurn until Quit is set or a
// quit event comes, after which the services are released. Quit, Active and Paused steer that
// loop. Beside it, shared state records the time of the last input, the window that holds a mouse
// press and the windows that listen for the mouse; these windows are kept as raw pointers, so a
// window has to leave both records before it is destroyed.
bool Quit = false;
bool Active = true;
bool Paused = false;
TClock EngineClock;
uint32_t IdleTime = 0;
TPoint exMousePos;
std::vector<CTVWindow*> RegisteredMouseListeners;
CTVWindow* PressHolder = nullptr;

void StartServices(TPlatform* platform, char const* title, unsigned width, unsigned height, bool fullScreen)
{
    Quit = false;
    Active = true;
    TRenderer* renderer = TRenderer::GetInstance();
    renderer->SetOption("new_subtractive", "1");
    renderer->SetOption("new_render_blend", "1");
    // Power-of-two surfaces of the picture's own proportions, not squares: a wide picture needs far less.
    renderer->SetOption("texture_rectangle", "1");
    TPlatform::SetConfig(TPlatform::kGameName, title);
    platform->SetWindowTitle(title);
    // The pages decode while the window and its context are made.
    LoadAtlas("atlas.xml");
    DecodeAtlasAhead();
    platform->SetDisplay(width, height, fullScreen);
    UpdateDisplay();
    platform->ShowCursor(false);
    EngineClock.Reset();
    EngineClock.Start();
    SetScreenActualSize(width, height);
    SetScreenDesignSize(width, height);
    if (TWindow* root = GetRootWindow()) {
        CTVTimer* globalTimer = new CTVTimer;
        root->AdoptChild(globalTimer, true);
        globalTimer->SetOnTickEvent(OnGlobalTimer);
        globalTimer->SetInterval(1);
    }
}

// Input restarts the activity timer; a mouse event only when the mouse really moved.
void NoteActivity(TEvent const& event)
{
    // Both range tests rely on the numeric order of the event types. A mouse event at the last
    // recorded position returns early and so does not restart the timer.
    if (event.mType < TEvent::kMouseDown || event.mType > TEvent::kChar)
        return;
    if (event.mType >= TEvent::kMouseMove && event.mType <= 10) {
        if (event.mX == exMousePos.x && event.mY == exMousePos.y)
            return;
        exMousePos = TPoint(event.mX, event.mY);
    }
    IdleTime = TPlatform::Timer();
}

// A press whose release another window took, or that never came, ends without a click.
void DropStrayPress()
{
    CTVWindow* holder = PressHolder;
    PressHolder = nullptr;
    if (holder)
        holder->CancelPress();
}

bool TextEditHasFocus(TWindowManager* manager)
{
    TWindow* focus = manager ? manager->GetFocus() : nullptr;
    return focus && focus->GetCast<TTextEdit>();
}

void RunMainLoop(TPlatform* platform)
{
    while (!Quit) {
        TEvent event;
        platform->GetEvent(&event);
        if (!RunEngineTurn(platform, event))
            break;
    }
}

void StopServices(void (*unload)())
{
    // Quit is set by Finalize and not by a quit event, so the root's children are destroyed here
    // only after Finalize, and before unload can release what they use.
    if (Quit)
        if (TWindow* root = GetRootWindow())
            root->DestroyAllChildren();
    if (unload)
        unload();
    ReleaseGlobalEvents();
    ReleaseAtlas();
    DropDecodedAhead();
    ReleaseBatchData();
    ClearKeyEvents();
    EngineClock.Pause();
    StopAllMusic();
    StopAllSounds();
    // The sounds go before the platform's sound manager does.
    ReleaseSoundIds();
}

}  // namespace

void Initialize(TPlatform* platform, char const* title, unsigned width, unsigned height, bool fullScreen,
                void (*load)(), void (*unload)())
{
    if (!platform)
        return;
    StartServices(platform, title ? title : "", width, height, fullScreen);
    if (load)
        load();
    RunMainLoop(platform);
    StopServices(unload);
}

bool RunEngineTurn(TPlatform* platform, TEvent event)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    if (event.mType == TEvent::kQuit)
        return false;
    if (event.mType == TEvent::kCloseRequest && platform)
        platform->Exit(0);
    if (event.mType == TEvent::kActivate)
        Active = event.mCode != 0;
    // Keys are handled ahead of the pause test, so they still reach the key handlers while the
    // game is paused; a focused text edit keeps them from getting there.
    if ((event.mType == TEvent::kKeyDown || event.mType == TEvent::kKeyUp) && !TextEditHasFocus(manager))
        HandleKeyEvent(event, event.mType == TEvent::kKeyDown);
    if (Paused || !Active)
        return true;
    NoteActivity(event);
    if (event.mType == TEvent::kFullscreenToggle)
        ToggleFullScreen();
    // An old press has to go before the windows see the new one. On a release the order is
    // reversed: the holder gets the event first and can call EndPress, so a press still held
    // afterwards is a stray one.
    if (event.mType == TEvent::kMouseDown)
        DropStrayPress();
    if (manager)
        manager->HandleEvent(&event);
    if (event.mType == TEvent::kMouseUp)
        DropStrayPress();
    return true;
}

void Finalize() { Quit = true; }

void Pause()
{
    Paused = !Paused;
    // The clock restarts when its own Pause() returns true, and the Paused flag is not consulted,
    // so stopping or starting the clock elsewhere would put the two out of step.
    if (EngineClock.Pause())
        EngineClock.Start();
}

bool IsPaused() { return Paused; }

TClock* GetEngineClock() { return &EngineClock; }

void ResetActivityTimer() { IdleTime = TPlatform::Timer(); }

// The unsigned subtraction stays right when the platform timer wraps: a stamp of 4294967290 and a
// current value of 10 give 16.
float GetTimeSinceLastActivity() { return float(uint32_t(TPlatform::Timer() - IdleTime)); }

void ForceDraw(bool present, bool showCursor)
{
    const bool shown = GetShowGameCursor();
    SetShowGameCursor(showCursor);
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->InvalidateScreen();
    TRenderer* renderer = TRenderer::GetInstance();
    renderer->BeginDraw(false);
    if (TWindow* root = GetRootWindow())
        root->DoDraw(TWindow::kDrawAll);
    renderer->EndDraw(present);
    SetShowGameCursor(shown);
}

void TakePress(CTVWindow* w) { PressHolder = w; }

void EndPress(CTVWindow* w)
{
    // A late call from an earlier holder must not clear the press of the window that took it
    // since.
    if (PressHolder == w)
        PressHolder = nullptr;
}

void RegisterMouseListener(CTVWindow* w)
{
    // Duplicates are refused here, which is why removing a single entry on unregistering is
    // enough.
    if (w && !IsMouseListener(w))
        RegisteredMouseListeners.push_back(w);
}

void UnregisterMouseListener(CTVWindow* w)
{
    auto found = std::find(RegisteredMouseListeners.begin(), RegisteredMouseListeners.end(), w);
    if (found != RegisteredMouseListeners.end())
        RegisteredMouseListeners.erase(found);
}

bool IsMouseListener(CTVWindow* w)
{
    return std::find(RegisteredMouseListeners.begin(), RegisteredMouseListeners.end(), w) !=
           RegisteredMouseListeners.end();
}

std::vector<CTVWindow*> const& GetMouseListeners() { return RegisteredMouseListeners; }

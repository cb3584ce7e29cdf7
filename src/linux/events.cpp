// The event fetch and the translation of system events into TEvent records.
#include <time.h>

#include <algorithm>
#include <cctype>

#include "gl/gldisplayhandler.h"
#include "gl/glframesignature.h"
#include "graphics/renderer.h"
#include "gui/windowscript.h"
#include "linux/flashhost.h"
#include "linux/platformdata.h"
#include "linux/sysevents.h"
#include "linux/sysmouse.h"
#include "linux/sysprocess.h"
#include "linux/syswindow.h"
#include "sound/soundmanager.h"
#include "windows/windowmanager.h"

namespace {

constexpr uint32_t kBackgroundSleepStep = 10;
constexpr uint32_t kBackgroundSleepMax = 1000;
constexpr int kWaitMilliseconds = 1;
// F1, which with Option switches the renderer's statistics overlay.
constexpr int32_t kHudKeyCode = 112;

// The key code of a typed character: upper case, the byte taken as signed.
int32_t KeyCode(int character)
{
    int32_t code = int8_t(uint8_t(character));
    return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
}

int32_t FunctionKeyCode(int number)
{
    return number >= 1 && number <= 4 ? 111 + number : 0;
}

// Every record carries the modifier keys held when its system event happened.
TEvent MakeRecord(int32_t type, int32_t code, int32_t x, int32_t y, int32_t modifiers)
{
    TEvent record;
    record.mType = type;
    record.mCode = code;
    record.mX = x;
    record.mY = y;
    record.mModifiers = modifiers;
    return record;
}

void Sleep(uint32_t milliseconds)
{
    timespec pause{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000};
    nanosleep(&pause, nullptr);
}

}  // namespace

void TPlatformData::GetEvent(TEvent* event)
{
    if (SysTakeQuitSignal())
        mQuitRequest = true;
    if (mExitRequested && !mQuitSent) {
        mQuitSent = true;
        *event = MakeRecord(TEvent::kQuit, 0, 0, 0, SysModifiers());
        return;
    }
    if (mQuitRequest) {
        mQuitRequest = false;
        if (mWindowManager && mWindowManager->GetScript())
            mWindowManager->GetScript()->CloseRequested();
        *event = MakeRecord(TEvent::kCloseRequest, 0, 0, 0, SysModifiers());
        return;
    }
    if (!mEvents.empty()) {
        *event = mEvents.back();
        mEvents.pop_back();
        return;
    }
    // SDL has no dispatcher of its own to hand the event on to: translating it is all.
    SysEvent system;
    if (SysWaitEvent(&system, kWaitMilliseconds)) {
        QueueEvent(system);
        *event = mEvents.back();
        mEvents.pop_back();
    } else {
        Idle(event);
    }
    if (mSoundManager)
        mSoundManager->HandleNotifications();
}

// A desktop full-screen window stays in front by itself, so the idle turn does not raise it.
void TPlatformData::Idle(TEvent* event)
{
    if (!mForeground) {
        mBackgroundSleep = std::min(mBackgroundSleep + kBackgroundSleepStep, kBackgroundSleepMax);
        Sleep(mBackgroundSleep);
    } else {
        mBackgroundSleep = 0;
    }
    mTaskList.DoAll(TTask::kEventPass);
    SysReapChildren();
    *event = MakeRecord(TEvent::kIdle, 0, 0, 0, SysModifiers());
}

void TPlatformData::Append(int32_t type, int32_t code, int32_t x, int32_t y)
{
    mEvents.push_back(MakeRecord(type, code, x, y, mEventModifiers));
}

void TPlatformData::AppendAtMouse(int32_t type, int32_t code)
{
    int x = 0;
    int y = 0;
    SysMouseFramePosition(&x, &y);
    Append(type, code, x, y);
}

void TPlatformData::QueueEvent(SysEvent const& event)
{
    mEventModifiers = event.modifiers;
    switch (event.kind) {
    case SysEvent::kKeyDown: QueueKeyDown(event); return;
    case SysEvent::kKeyUp: AppendAtMouse(TEvent::kKeyUp, KeyCode(event.character)); return;
    case SysEvent::kText: QueueText(event); return;
    case SysEvent::kButtonDown:
    case SysEvent::kButtonUp: QueueButton(event); return;
    case SysEvent::kMotion:
        Append(TEvent::kMouseMove, 0, event.x, event.y);
        if (mWindowManager)
            mWindowManager->InvalidateScreen();
        return;
    case SysEvent::kEnter: HideSystemCursorOverContent(); break;
    case SysEvent::kLeave:
        if (!SysCursorVisible() && !IsMouseInContent())
            SysCursorShow(true);
        Append(TEvent::kMouseLeave, 0, event.x, event.y);
        return;
    case SysEvent::kWheel: QueueWheel(event); return;
    case SysEvent::kFocusGained: QueueActivation(true); return;
    case SysEvent::kFocusLost: QueueActivation(false); return;
    case SysEvent::kMinimized: QueueMinimized(true); return;
    case SysEvent::kRestored: QueueMinimized(false); return;
    case SysEvent::kResized:
    case SysEvent::kExposed:
        // The window's pixels are not kept for us: the frame has to be presented again.
        GLSignatureWindowLost();
        if (mWindowManager)
            mWindowManager->InvalidateScreen();
        break;
    case SysEvent::kDisplayChanged:
        if (TGLDisplayHandler* handler = TGLDisplayHandler::GetInstance())
            handler->RebuildDisplay();
        break;
    case SysEvent::kClose:
    case SysEvent::kQuit: mQuitRequest = true; break;
    default: break;
    }
    Append(TEvent::kIdle, 0, 0, 0);
}

void TPlatformData::QueueKeyDown(SysEvent const& event)
{
    bool function = event.character == SysEvent::kFunctionKeyCharacter;
    int32_t code = function ? FunctionKeyCode(event.functionKey) : KeyCode(event.character);
    bool option = (event.modifiers & TEvent::kOption) != 0;
    if (code == TEvent::kEnter && option) {
        if (gbFlashPlaying) {
            Append(TEvent::kIdle, 0, 0, 0);
            return;
        }
        SetFullscreen(!mFullscreen);
        Append(TEvent::kFullscreenToggle, 0, 0, 0);
        return;
    }
    if (code == kHudKeyCode && option) {
        TRenderer::GetInstance()->ToggleHUD();
        Append(TEvent::kIdle, 0, 0, 0);
        return;
    }
    if (mUnicodeInput) {
        // The typed text makes the records; keys that type no text give their own character.
        QueueTextUnit(event.text ? event.text : function ? 0 : event.character);
        return;
    }
    if (event.character != 0 && !function)
        AppendAtMouse(TEvent::kChar, int8_t(uint8_t(event.character)));
    AppendAtMouse(TEvent::kKeyDown, code);
}

// Text typed without a key down (an input method's), when text makes the key records.
void TPlatformData::QueueText(SysEvent const& event)
{
    if (mUnicodeInput)
        QueueTextUnit(event.character);
    else
        Append(TEvent::kIdle, 0, 0, 0);
}

// One typed unit as the character, then its key down, so the key down is handed out first;
// units beyond one byte arrive as "?".
void TPlatformData::QueueTextUnit(int unit)
{
    if (unit == 0) {
        Append(TEvent::kIdle, 0, 0, 0);
        return;
    }
    int character = unit < 256 ? unit : '?';
    Append(TEvent::kChar, character, 0, 0);
    Append(TEvent::kKeyDown, KeyCode(character), 0, 0);
}

void TPlatformData::QueueButton(SysEvent const& event)
{
    int32_t modifiers = event.modifiers;
    int button = event.button;
    if (modifiers & TEvent::kControl)
        button = 2;
    else if (modifiers & TEvent::kOption)
        button = 3;
    bool down = event.kind == SysEvent::kButtonDown;
    if (!down)
        Append(TEvent::kMouseMove, 0, event.x, event.y);
    switch (button) {
    case 1: Append(down ? TEvent::kMouseDown : TEvent::kMouseUp, 0, event.x, event.y); break;
    case 2:
        Append(TEvent::kMouseExtended, down ? TEvent::kSecondButtonDown : TEvent::kSecondButtonUp,
               event.x, event.y);
        break;
    case 3:
        Append(TEvent::kMouseExtended, down ? TEvent::kThirdButtonDown : TEvent::kThirdButtonUp,
               event.x, event.y);
        break;
    default: Append(TEvent::kIdle, 0, 0, 0); break;
    }
}

// One record per axis that moved; an event that moved neither counts as vertical.
void TPlatformData::QueueWheel(SysEvent const& event)
{
    if (event.wheelX != 0)
        Append(TEvent::kMouseExtended, event.wheelX >= 0 ? TEvent::kWheelXPositive : TEvent::kWheelXNegative,
               event.x, event.y);
    if (event.wheelY != 0 || event.wheelX == 0)
        Append(TEvent::kMouseExtended, event.wheelY >= 0 ? TEvent::kWheelYPositive : TEvent::kWheelYNegative,
               event.x, event.y);
}

void TPlatformData::QueueActivation(bool active)
{
    mForeground = active;
    if (mSoundManager)
        mSoundManager->AppActivate(active);
    if (active && mFullscreen)
        HideSystemCursorOverContent();
    if (!active && mFullscreen)
        SysWindowMinimize();
    Append(TEvent::kActivate, active ? 1 : 0, 0, 0);
}

// Minimising the window pauses every sound until it is restored; a restore that
// follows no minimise (from a maximised window) is no activation.
void TPlatformData::QueueMinimized(bool minimized)
{
    if (minimized == mMinimized) {
        Append(TEvent::kIdle, 0, 0, 0);
        return;
    }
    mMinimized = minimized;
    mForeground = !minimized;
    if (mSoundManager)
        mSoundManager->PauseAllSounds(minimized, -1);
    Append(TEvent::kActivate, minimized ? 0 : 1, 0, 0);
}

// A platform built in a temporary home and working folder, and SDL events to inject into it.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>


#include <ostream>
#include <string>
#include <vector>

#include "core/event.h"
#include "linux/platformdata.h"
#include "platform/platform.h"
#include "support/environment.h"
#include "support/events.h"
#include "support/gldriver.h"
#include "support/tempfolder.h"

// Lets a test drive a TPlatform with hand-made SDL events and read back the TEvents that come out.
// The event builders return a zeroed SDL_Event with just the fields they name filled in; Fetch
// pushes such events into SDL's queue and drains them through GetEvent. The fixture points the
// home, data and working folders at one temporary folder before it constructs the platform.
// Equality and PrintTo let gtest compare TEvents and show them in failure messages.
inline bool operator==(TEvent const& a, TEvent const& b)
{
    return a.mType == b.mType && a.mCode == b.mCode && a.mX == b.mX && a.mY == b.mY
           && a.mModifiers == b.mModifiers;
}

inline void PrintTo(TEvent const& e, std::ostream* out)
{
    *out << "{type " << e.mType << ", code " << e.mCode << ", at " << e.mX << "," << e.mY << ", mods "
         << e.mModifiers << "}";
}

inline SDL_Event KeyEvent(Uint32 type, SDL_Keycode key)
{
    SDL_Event event = {};
    event.type = type;
    event.key.keysym.sym = key;
    // The modifiers come from SDL's current state, so a test must call SDL_SetModState before it
    // builds the event.
    event.key.keysym.mod = Uint16(SDL_GetModState());
    return event;
}

inline SDL_Event ButtonEvent(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event event = {};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

inline SDL_Event MotionEvent(int x, int y)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

inline SDL_Event WheelEvent(int x, int y)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.x = x;
    event.wheel.y = y;
    return event;
}

inline SDL_Event WindowEvent(Uint8 kind)
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    return event;
}

inline SDL_Event TextEvent(char const* utf8)
{
    SDL_Event event = {};
    event.type = SDL_TEXTINPUT;
    // The copy stops at the size of SDL's fixed array and stays terminated, so longer text arrives
    // cut short.
    SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
    return event;
}

inline SDL_Event QuitEvent()
{
    SDL_Event event = {};
    event.type = SDL_QUIT;
    return event;
}

class PlatformTest : public testing::Test {
protected:
    PlatformTest()
        : mHome("HOME", mFolder.Path().c_str()),
          mDataHome("XDG_DATA_HOME", (mFolder.Path() + "/data").c_str()),
          mDesktop("XDG_DESKTOP_DIR", nullptr),
          mWorkingDirectory(mFolder.Path())
    {
        mPlatform = new TPlatform(new TPlatformData(0, nullptr, false));
    }

    ~PlatformTest() override
    {
        delete mPlatform;
        // SDL keeps the modifier state globally, so a modifier left set would show up in the next
        // test's KeyEvent.
        SDL_SetModState(KMOD_NONE);
    }

    TPlatformData* Data() const { return mPlatform->GetData(); }

    // Injects the events, then fetches until both SDL's queue and the platform's are empty.
    std::vector<TEvent> Fetch(std::vector<SDL_Event> events)
    {
        for (SDL_Event& event : events)
            SDL_PushEvent(&event);
        std::vector<TEvent> fetched;
        // With a null array this call just counts the queued events and removes none. Each turn
        // makes one GetEvent call and adds one entry to the result.
        while (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0
               || !Data()->mEvents.empty() || Data()->mQuitRequest) {
            TEvent event;
            mPlatform->GetEvent(&event);
            fetched.push_back(event);
        }
        return fetched;
    }

    // Members are constructed in this order and destroyed in reverse: the folder must exist before
    // the variables that take its path, and it goes last.
    TempFolder mFolder;
    ScopedEnvironment mHome;
    ScopedEnvironment mDataHome;
    ScopedEnvironment mDesktop;
    ScopedWorkingDirectory mWorkingDirectory;
    // A test may delete this platform and put a new one here; the destructor deletes whichever one
    // stands at the end.
    TPlatform* mPlatform = nullptr;
};

// A platform with its 800 x 600 display; the GL driver stays loaded for the leak checker.
class PlatformDisplayTest : public PlatformTest {
protected:
    void SetDisplay()
    {
        mPlatform->SetDisplay(800, 600, false);
        KeepGLDriverLoaded();
    }
};

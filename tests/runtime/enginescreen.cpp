// The engine window fixture: manager, root screen and engine clock for each test.
#include "enginescreen.h"

#include "Torvane/runtime/engine.h"
#include "core/clock.h"
#include "core/event.h"
#include "windows/screen.h"

// Puts a window manager, its root screen and a freshly started engine clock on the GL frame, and
// takes them down before that frame goes.
void EngineScreenTest::SetUp()
{
    GLScreenTest::SetUp();
    manager = new TWindowManager;
    screen = new TScreen;
    manager->SetScreen(screen);
    GetEngineClock()->Reset();
    GetEngineClock()->Start();
}

void EngineScreenTest::TearDown()
{
    delete manager;
    GetEngineClock()->Pause();
    GLScreenTest::TearDown();
}

void EngineScreenTest::Idle()
{
    TEvent event;
    event.mType = TEvent::kIdle;
    manager->HandleEvent(&event);
}

void EngineScreenTest::Run(unsigned ms, unsigned step)
{
    // Time moves in whole steps, so Run(20) with the default step advances 32 ms.
    for (unsigned passed = 0; passed < ms; passed += step) {
        time.Advance(step);
        Idle();
    }
}

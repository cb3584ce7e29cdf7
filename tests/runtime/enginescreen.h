// An engine screen for window tests: a window manager with its root screen on the GL frame, a
// platform timer under the test's control and the engine clock started on it.
#pragma once

#include "support/faketime.h"
#include "support/glscreen.h"
#include "windows/windowmanager.h"

class TScreen;

class EngineScreenTest : public GLScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One idle event: the animation tasks run, messages go out, the screen draws.
    void Idle();
    // Idle events every `step` ms over `ms` ms of platform time.
    void Run(unsigned ms, unsigned step = 16);

    FakeTime time{1000};
    TWindowManager* manager = nullptr;
    TScreen* screen = nullptr;
};

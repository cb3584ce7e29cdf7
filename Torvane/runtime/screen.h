// The engine's screen: the design space, its scale to the actual window, and the display mode.
#pragma once

#include "core/vec.h"

void SetScreenDesignSize(unsigned w, unsigned h);
void SetScreenActualSize(unsigned w, unsigned h);
// Actual units per design unit on each axis.
TVec2 GetScreenResize();
// The window's size in design units.
float GetScreenWidth();
float GetScreenHeight();
// The window's size in actual units, as the display last reported it.
unsigned GetWindowWidth();
unsigned GetWindowHeight();

void UpdateDisplay();
void SetFullScreen(bool fullScreen);
void ToggleFullScreen();

// Design to actual: multiply by the axis' scale and truncate.
int ToActualX(int x);
int ToActualY(int y);
unsigned ToActualWidth(unsigned w);
unsigned ToActualHeight(unsigned h);
// Actual to design: divide, add 0.1 so a value that went out comes back whole, truncate.
int ToDesignX(int x);
int ToDesignY(int y);
unsigned ToDesignWidth(int w);
unsigned ToDesignHeight(int h);

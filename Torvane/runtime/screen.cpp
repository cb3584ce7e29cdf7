// Design and actual screen sizes and the conversions between them.
#include "Torvane/runtime/screen.h"

#include "platform/platform.h"

namespace {

// Keeps the window size, the display mode and the scale between design and actual units, and
// converts positions and sizes by that scale. Setting either screen size recomputes the scale,
// which the conversions then read. The window size is separate: it comes from the platform through
// UpdateDisplay and does not change the scale.
unsigned WindowWidth = 800, WindowHeight = 600;
bool FullScreen = false;
TVec2 ScreenDesignSize(800, 600);
TVec2 ScreenActualSize(800, 600);
TVec2 ScreenResize(1, 1);

void UpdateResize()
{
    // Neither size may be 0: the scale divides by the design size, and the way back divides by the
    // scale.
    ScreenResize = TVec2(ScreenActualSize.x / ScreenDesignSize.x, ScreenActualSize.y / ScreenDesignSize.y);
}

int Truncate(float value) { return int(value); }

// The 0.1 moves away from zero, so negative positions come back whole too.
int TruncateNudged(float value) { return int(value < 0 ? value - 0.1f : value + 0.1f); }

// A negative float has no valid conversion to unsigned, so it becomes 0.
unsigned TruncateSize(float value) { return value <= 0 ? 0u : unsigned(value); }

}  // namespace

void SetScreenDesignSize(unsigned w, unsigned h)
{
    ScreenDesignSize = TVec2(float(w), float(h));
    UpdateResize();
}

void SetScreenActualSize(unsigned w, unsigned h)
{
    ScreenActualSize = TVec2(float(w), float(h));
    UpdateResize();
}

TVec2 GetScreenResize() { return ScreenResize; }

float GetScreenWidth() { return float(WindowWidth) / ScreenResize.x; }

float GetScreenHeight() { return float(WindowHeight) / ScreenResize.y; }

unsigned GetWindowWidth() { return WindowWidth; }

unsigned GetWindowHeight() { return WindowHeight; }

void UpdateDisplay()
{
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->GetDisplay(&WindowWidth, &WindowHeight, &FullScreen);
}

void SetFullScreen(bool fullScreen)
{
    FullScreen = fullScreen;
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->SetDisplay(WindowWidth, WindowHeight, fullScreen);
    // Reads back what the platform reports, which may replace the flag set above, so
    // ToggleFullScreen flips the reported mode.
    UpdateDisplay();
}

void ToggleFullScreen() { SetFullScreen(!FullScreen); }

int ToActualX(int x) { return Truncate(float(x) * ScreenResize.x); }

int ToActualY(int y) { return Truncate(float(y) * ScreenResize.y); }

unsigned ToActualWidth(unsigned w) { return TruncateSize(float(w) * ScreenResize.x); }

unsigned ToActualHeight(unsigned h) { return TruncateSize(float(h) * ScreenResize.y); }

int ToDesignX(int x) { return TruncateNudged(float(x) / ScreenResize.x); }

int ToDesignY(int y) { return TruncateNudged(float(y) / ScreenResize.y); }

// The 0.1 lifts a quotient that rounding left just short: 99.99999 becomes 100, not 99.
unsigned ToDesignWidth(int w) { return TruncateSize(float(w) / ScreenResize.x + 0.1f); }

unsigned ToDesignHeight(int h) { return TruncateSize(float(h) / ScreenResize.y + 0.1f); }

// Engine identity of windows: adoption names each window after its address and a serial, and
// liveness tests find windows by that name under the root.
#pragma once

#include <cstdint>

class TWindow;

// A window as it was when taken: its address and the serial of its adoption. Unlike a bare
// pointer, a reference never matches a new window that reuses a freed address.
struct CTVWindowRef {
    CTVWindowRef() = default;
    CTVWindowRef(TWindow* w);

    TWindow* window = nullptr;
    uint64_t serial = 0;
};

// The root window: the window manager's screen.
TWindow* GetRootWindow();

// Gives w its identity name (kept when w already carries its own); returns its serial.
uint64_t NameAfterAddress(TWindow* w);
// The serial w was named with; 0 for a window never named.
uint64_t GetWindowSerial(TWindow* w);

// Adopts w into parent (the root when null), starts its 16-ms animation and re-arranges the modal windows.
void AdoptChild(TWindow* w, bool animate, TWindow* parent);
// Whether a window with w's identity lies anywhere under `under`; dangling pointers are safe.
bool IsChildOf(TWindow* under, CTVWindowRef const& w);
// The reference of the latest window named at w's address, found without reading *w; empty
// when no window was ever named there.
CTVWindowRef LatestAt(TWindow* w);
// Liveness under the root. The bare pointer form takes the latest serial seen at that address.
bool IsChild(TWindow* w);
bool IsChild(CTVWindowRef const& w);
// Orphans a live window and hands it to the window manager for deferred destruction; nulls the pointer.
void DestroyGameWindow(TWindow** pw);
void DestroyGameWindow(CTVWindowRef& w);
// The same for a pointer to any window class.
template <class T>
void DestroyGameWindow(T** pw)
{
    if (!pw)
        return;
    TWindow* w = *pw;
    DestroyGameWindow(&w);
    *pw = nullptr;
}
void DestroyThisPtr(TWindow* w);

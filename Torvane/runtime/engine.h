// The engine's run: start-up, the main loop over platform events, shutdown, and its global services.
#pragma once

#include <vector>

class CTVWindow;
class TClock;
class TPlatform;
struct TEvent;

// Runs the engine from start to end; returns when the main loop has ended.
void Initialize(TPlatform* platform, char const* title, unsigned width, unsigned height, bool fullScreen,
                void (*load)(), void (*unload)());
// One turn of the main loop over a fetched event; false when the loop ends.
bool RunEngineTurn(TPlatform* platform, TEvent event);
// The loop ends after the current turn; the root's children are destroyed before unload runs.
void Finalize();
// Toggles the pause and the engine clock with it: paused, no event reaches the windows.
void Pause();
bool IsPaused();

// The pausable clock of every engine window animation. It lives as long as the program, so
// animation tasks that outlive a run never hold a freed clock; each run starts it from 0.
TClock* GetEngineClock();

void ResetActivityTimer();
// Milliseconds since the last input that reached the window manager.
float GetTimeSinceLastActivity();

// Draws one frame now, outside the main loop, with the game cursor shown as asked.
void ForceDraw(bool present, bool showCursor);

// The window holding the left button's press. When the release goes to another window, or the
// next press comes first, the holder drops its press without a click (CTVWindow::CancelPress).
void TakePress(CTVWindow* w);
// The holder's own release, or its end: it no longer holds the press.
void EndPress(CTVWindow* w);

// Windows told when the mouse leaves them; no duplicates.
void RegisterMouseListener(CTVWindow* w);
void UnregisterMouseListener(CTVWindow* w);
bool IsMouseListener(CTVWindow* w);
std::vector<CTVWindow*> const& GetMouseListeners();

// Timed global callbacks counted down by the engine's 1-ms global timer.
#pragma once

// Appends a record that calls cb when interval ticks have passed; a null cb is ignored.
void RegisterGlobalEvent(void (*cb)(), int interval, bool repeat);
// Removes the first record with this callback.
void UnregisterGlobalEvent(void (*cb)());
void EmptyGlobalEvents();
// One tick of the global timer: counts every record down and fires and settles the due ones.
void OnGlobalTimer();
// Frees the records at the engine's end.
void ReleaseGlobalEvents();

// Engine keyboard shortcuts: global, fired whatever window is modal.
#pragma once

#include "core/event.h"

class CTVWindow;

// Sets the shortcut of key in the key-down or key-up table; the owner is not kept.
void RegisterKeyEvent(void (*cb)(), char key, unsigned flags, CTVWindow* owner, bool keyDown);
void UnregisterKeyEvent(char key, bool keyDown);
void ClearKeyEvents();
// Fires the shortcut of the event's key when the modifier word equals its flags exactly.
void HandleKeyEvent(TEvent event, bool keyDown);

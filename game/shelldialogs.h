// The shell over the menu and the game: the quit question, the pause and the full-screen toggle.
#pragma once

// Pauses or resumes the engine; while paused no event reaches the windows, keys still do.
void TogglePause();
// Builds the pause overlay, disabled until TogglePause shows it; the menu builds it on every entry.
void InitializePauseDialog();
// Switches the current player between full screen and a window.
void ToggleFS();

// The quit question; Esc and the game's quit button open it, over a running engine.
void ExitClick();
void ContinueGame();
bool QuitQuestionShown();

// The rules screen and the shortcuts screen.
void HelpClick();
void ShowShortcutsScreen();
void HideShortcutsScreen();

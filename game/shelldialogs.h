// The shell over the menu and the game: the quit question, the rules, the shortcuts, the pause and the full-screen toggle.
#pragma once

#include <memory>

#include "core/rect.h"
#include "core/str.h"

class CTVFireworks;
class CTVTexture;
class CTVWindow;

// Pauses or resumes the engine; while paused no event reaches the windows, keys still do.
void TogglePause();
// Builds the pause overlay, disabled until TogglePause shows it; the menu builds it on every entry.
void InitializePauseDialog();
bool PauseShown();
// Switches the current player between full screen and a window.
void ToggleFS();

// The quit question; Esc and the game's quit button open it, over a running engine.
void ExitClick();
void ContinueGame();
// Closes the question and goes back to the menu once it has slid off the screen.
void QuitToMenu();
bool QuitQuestionShown();
void TerminateGameMouseOver(TPoint const&);
void QuitToMenuMouseOver(TPoint const&);
void ContinueGameMouseOver(TPoint const&);

// The rules screen; its tutorials spot starts the tutorial once the screen has gone.
void HelpClick();
void HideGameRules();
void ShowTutorials();
bool RulesShown();
void ExitRulesMouseOver(TPoint const&);
void ShowTutorialsMouseOver(TPoint const&);

// The shortcuts screen: every key of the game; a click anywhere closes it.
void ShowShortcutsScreen();
void HideShortcutsScreen();
bool ShortcutsShown();

// Shared by the shell's screens.
void PlayButtonSound();
// Starts a mouse-over trail along `path` inside `dialog`, unless the dialog is gone or the trail still runs;
// maxParticles 0 keeps the engine's default.
void StartShellTrail(CTVWindow* dialog, CTVFireworks*& trail, char const* path, float size,
                     std::shared_ptr<CTVTexture> const& texture, unsigned maxParticles);
// The quit question's, the rules' and the shortcuts' windows, destroyed by a return to the menu.
void ForgetShellWindows();
void ForgetQuitDialog();
void ForgetRulesScreen();
void ForgetShortcutsScreen();

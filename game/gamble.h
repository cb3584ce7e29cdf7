// The double-up and the roulette over the game screen: built once, opened on the game's win, put away when done.
#pragma once

class DoubleUpModel;
class RouletteModel;
class TWindow;

// The gamble and roulette buttons: each gambles Winnings itself, in place.
void GambleClick();
void RouletteClick();

void DoubleupShows();
void DisableDoubleUp();
void DisableRoulette();
void UnloadGambles();

// The roulette's voice: the result's name, in one part or two 650 ms apart.
void PlayRouletteSounds();
void PlayNextSoundPart();
// The voice file codes for a result code: the first, and the second or 0 for none.
void RouletteVoiceParts(unsigned result, unsigned& first, unsigned& second);

// The holders the machines live in, built once for the run: a teardown of the screens spares them.
bool IsGambleWindow(TWindow* window);

// The machines' windows; null before loading or after the engine's end.
DoubleUpModel* GambleDoubleUp();
RouletteModel* GambleRoulette();

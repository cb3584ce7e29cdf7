// The mouse position over the game window, in frame pixels.
#pragma once

void SysMouseFramePosition(int* x, int* y);

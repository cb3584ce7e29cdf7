// Presenting the finished frame: scaled into the window's letterbox, then the buffer swap.
#pragma once

void PresentFrame();

// Presenting the finished frame: scaled into the window's letterbox, then the buffer swap, unless the
// window shows it already.
#pragma once

void PresentFrame();

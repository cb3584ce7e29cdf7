// Presenting the finished frame: scaled into the window's letterbox, then the buffer swap; only the part
// that changed where the window can show a part, nothing where it shows the frame already.
#pragma once

void PresentFrame();

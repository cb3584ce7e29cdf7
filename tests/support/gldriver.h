// Keeps the GL driver loaded for the life of the test program.
#pragma once

// Closing the window would unload the driver, and the leak checker could then no longer tell that
// what the driver keeps for itself is the driver's. Call it while a GL context exists.
void KeepGLDriverLoaded();

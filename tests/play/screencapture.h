// The whole screen of an X display, as xwd dumps it.
#pragma once

#include <string>

#include "picture.h"

// The root window of ":N"; empty when xwd fails.
Picture CaptureScreen(std::string const& display);

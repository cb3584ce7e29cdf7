// An engine screen with a platform behind it, for windows that draw random numbers.
#pragma once

#include "enginescreen.h"
#include "support/soundplatform.h"

class RandomScreenTest : public EngineScreenTest {
protected:
    SoundPlatform platform;
};

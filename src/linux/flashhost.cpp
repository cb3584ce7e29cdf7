// The movie host. No movie player exists on this system, so every host is invalid.
#include "linux/flashhost.h"

bool gbFlashPlaying = false;

TFlashHost::TFlashHost(char const* name) : mName(name ? name : "")
{
}

bool TFlashHost::Start(bool, bool, bool)
{
    return false;
}

bool TFlashHost::IsPlaying()
{
    return false;
}

void TFlashHost::Stop()
{
}

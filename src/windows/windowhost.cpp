// The installed window host.
#include "windows/windowhost.h"

namespace {

TWindowHost* sHost = nullptr;

}  // namespace

TWindowHost* TWindowHost::GetInstance()
{
    return sHost;
}

void TWindowHost::SetInstance(TWindowHost* host)
{
    sHost = host;
}

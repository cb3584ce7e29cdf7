// The platform singleton: the facade's own state and the services that need no system.
#include "core/platform.h"

#include "linux/sysclock.h"

TPlatform* TPlatform::mPlatform = nullptr;

namespace {

std::function<uint32_t()>& TimeSource()
{
    static std::function<uint32_t()> source;
    return source;
}

}  // namespace

TPlatform* TPlatform::GetInstance()
{
    return mPlatform;
}

uint32_t TPlatform::Timer()
{
    std::function<uint32_t()>& source = TimeSource();
    return source ? source() : SysClockMilliseconds();
}

void TPlatform::SetTimeSource(std::function<uint32_t()> source)
{
    TimeSource() = std::move(source);
}

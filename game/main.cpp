// Canopy Cash: the program's entry point.
#include "core/platform.h"

namespace {

// The game's entry; the whole game runs inside this one call.
void Main(TPlatform*, char const*)
{
}

}  // namespace

int main(int argc, char** argv)
{
    return KestrelExec(argc, argv, Main, false);
}

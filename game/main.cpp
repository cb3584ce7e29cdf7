// Canopy Cash: the program's entry point.
#include "game/gamestart.h"
#include "platform/platform.h"

int main(int argc, char** argv)
{
    return KestrelExec(argc, argv, Main, false);
}

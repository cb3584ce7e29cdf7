// Canopy Cash: the program's entry point.
#include "core/platform.h"
#include "game/gamestart.h"

int main(int argc, char** argv)
{
    return KestrelExec(argc, argv, Main, false);
}

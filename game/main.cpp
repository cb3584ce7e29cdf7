// Canopy Cash: the program's entry point.
#include <cstdio>

int main()
{
    std::printf("Canopy Cash %s\n", CANOPY_VERSION);
    return 0;
}

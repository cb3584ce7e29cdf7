// A program whose game entry throws: the exit status after "Unhandled exception" is the process's own.
#include <stdexcept>

#include "platform/platform.h"

namespace {

void ThrowingMain(TPlatform*, char const*)
{
    throw std::runtime_error("escaped");
}

}  // namespace

int main(int argc, char** argv)
{
    return KestrelExec(argc, argv, ThrowingMain, false);
}

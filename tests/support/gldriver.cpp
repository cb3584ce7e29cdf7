// Pins the loaded GL driver libraries so they are never unmapped.
#include "gldriver.h"

#include <dlfcn.h>

#include <initializer_list>

void KeepGLDriverLoaded()
{
    for (char const* library : {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(library, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// Fetches the frame buffer object entry points through the system layer's GL lookup.
#include "gl/glfunctions.h"

#include "linux/syswindow.h"

namespace {

// Looks up the entry points by name on the first call of GLFunctions and stores them in one static
// table, stopping at the first name that the system layer answers with null.
template <typename T>
bool Fetch(T* slot, char const* name)
{
    *slot = reinterpret_cast<T>(SysGLProcAddress(name));
    return *slot != nullptr;
}

bool Load(TGLFunctions* f)
{
    return Fetch(&f->GenFramebuffers, "glGenFramebuffers") &&
           Fetch(&f->DeleteFramebuffers, "glDeleteFramebuffers") &&
           Fetch(&f->BindFramebuffer, "glBindFramebuffer") &&
           Fetch(&f->FramebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           Fetch(&f->CheckFramebufferStatus, "glCheckFramebufferStatus") &&
           Fetch(&f->GenRenderbuffers, "glGenRenderbuffers") &&
           Fetch(&f->DeleteRenderbuffers, "glDeleteRenderbuffers") &&
           Fetch(&f->BindRenderbuffer, "glBindRenderbuffer") &&
           Fetch(&f->RenderbufferStorage, "glRenderbufferStorage") &&
           Fetch(&f->BlitFramebuffer, "glBlitFramebuffer");
}

}  // namespace

TGLFunctions const* GLFunctions()
{
    static TGLFunctions functions;
    // Runs once and keeps either result: after a failure, later calls return null without another
    // lookup, never a partly filled table.
    static bool loaded = Load(&functions);
    return loaded ? &functions : nullptr;
}

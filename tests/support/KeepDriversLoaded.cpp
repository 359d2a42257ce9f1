// Keeps the OpenGL driver libraries mapped until the test program exits. SDL and GLX unload
// them when a window closes, and LeakSanitizer could then neither name nor suppress what they
// kept allocated; pinned, their allocations stay attributable to them (see tests/lsan.supp).
#include <dlfcn.h>

namespace {

struct KeepDriversLoaded {
    KeepDriversLoaded()
    {
        const char* libs[] = {"libGL.so.1", "libGLX_mesa.so.0", "libGLX.so.0", "libGLdispatch.so.0",
                              "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"};
        for (const char* lib : libs)
            dlopen(lib, RTLD_LAZY | RTLD_GLOBAL | RTLD_NODELETE);
    }
};

const KeepDriversLoaded keepDriversLoaded;

}  // namespace

// Under AddressSanitizer only: loads Mesa's EGL vendor library and its software driver for the
// whole process, never to be unloaded. The window's teardown unloads them, and LeakSanitizer then
// reports what they never freed as leaks from an "<unknown module>" that no suppression can name.
// Kept loaded, those leaks carry the driver's file name, which tests/sanitizers/lsan.supp drops;
// a leak of ours still fails the run.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>

namespace {

void* keepLoaded(const std::string& library) {
    return dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}

// Mesa's drivers sit in dri/ beside its vendor library (the multiarch folder on Debian).
const bool kept = [] {
    void* vendor = keepLoaded("libEGL_mesa.so.0");
    if (!vendor)
        return false;
    char origin[4096] = {};
    if (dlinfo(vendor, RTLD_DI_ORIGIN, origin) == 0)
        keepLoaded(std::string(origin) + "/dri/swrast_dri.so");
    return true;
}();

}  // namespace
#endif

#include "platform/audio/AlsaQuiet.h"

#include <dlfcn.h>

#ifndef __EMSCRIPTEN__
namespace {

// What ALSA says while SDL probes is config noise about missing cards; SDL
// reports the failure that matters itself.
void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}

} // namespace
#endif

// The library is opened by name rather than linked: SDL may load it on its
// own, and the same soname gives the same library, so the handler set here is
// the one SDL's calls into ALSA see.
AlsaQuiet::AlsaQuiet() {
#ifndef __EMSCRIPTEN__ // a browser page has no ALSA and loads no libraries
    library_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!library_) return;
    setHandler_ = reinterpret_cast<int (*)(Handler)>(dlsym(library_, "snd_lib_error_set_handler"));
    if (setHandler_) setHandler_(&DropAlsaError);
#endif
}

AlsaQuiet::~AlsaQuiet() {
    if (setHandler_) setHandler_(nullptr); // ALSA's default: print to stderr
    if (library_) dlclose(library_);
}

// What the sound's libraries print themselves, kept off stderr by their own means.
#include <dlfcn.h>

#include "screen/system.h"

namespace screen {
namespace {

void SayNothing(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

// ALSA, which SDL may play through, tells its troubles on stderr itself, a dozen lines at each
// opening where there is no sound card; the program tells the outcome in one line. ALSA's own
// error handler is replaced by one that says nothing, which touches no descriptor. The library
// stays loaded from here on, so that the handler outlives SDL's unloading and loading it again.
void QuietSoundLibraries() {
  static const bool quiet = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return false;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto set_handler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set_handler == nullptr) return false;
    set_handler(SayNothing);
    return true;
  }();
  static_cast<void>(quiet);
}

}  // namespace screen

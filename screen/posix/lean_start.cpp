// The environment of SDL's start, as the game needs it (screen/system.h).
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "screen/system.h"

namespace screen {
namespace {

bool SessionBusExists() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // An empty variable counts as unset, so "/bus" at the root is never tried.
  if (runtime == nullptr || *runtime == '\0') return false;
  struct stat s {};
  return stat((std::string(runtime) + "/bus").c_str(), &s) == 0 && S_ISSOCK(s.st_mode);
}

bool Unset(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr || *value == '\0';
}

}  // namespace

// Ask this before a LeanVideoStart is held: the XCOMPOSEFILE it sets would make the answer false.
bool KeysComeStraight() {
  if (!Unset("XCOMPOSEFILE") || !Unset("SDL_IM_MODULE") || !Unset("IBUS_ADDRESS")) return false;
  const char* modifiers = std::getenv("XMODIFIERS");
  if (modifiers != nullptr && *modifiers != '\0' && std::string(modifiers) != "@im=none")
    return false;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  std::string ibus;
  // A relative XDG_CONFIG_HOME is passed over for HOME: with "conf" and /home/p, the file sought
  // is /home/p/.config/ibus/bus.
  if (config != nullptr && *config == '/') {
    ibus = std::string(config) + "/ibus/bus";
  } else if (home != nullptr && *home != '\0') {
    ibus = std::string(home) + "/.config/ibus/bus";
  }
  struct stat s {};
  // With neither variable usable there is no file to look for, and a stat that fails for whatever
  // reason counts as no file.
  return ibus.empty() || stat(ibus.c_str(), &s) != 0;
}

LeanVideoStart::LeanVideoStart() {
  if (std::getenv("XCOMPOSEFILE") == nullptr)
    compose_set_ = setenv("XCOMPOSEFILE", "/dev/null", 0) == 0;
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr && !SessionBusExists())
    bus_set_ = setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 0) == 0;
}

// Takes back only what the constructor itself set; a value that was there before, even an empty
// one, stays.
LeanVideoStart::~LeanVideoStart() {
  if (compose_set_) unsetenv("XCOMPOSEFILE");
  if (bus_set_) unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace screen

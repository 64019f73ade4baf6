// The environment of SDL's start: what the game does not need is left out while it is held, and
// everything is as it was after.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "gtest/gtest.h"
#include "screen/system.h"

namespace {

std::optional<std::string> Get(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

void Put(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

// The variables of a case, and the test's own put back after it.
class LeanStart : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const auto& [name, value] : saved_)
      Put(name, value);
  }
  std::pair<const char*, std::optional<std::string>> saved_[8] = {
      {"XCOMPOSEFILE", Get("XCOMPOSEFILE")},
      {"DBUS_SESSION_BUS_ADDRESS", Get("DBUS_SESSION_BUS_ADDRESS")},
      {"XDG_RUNTIME_DIR", Get("XDG_RUNTIME_DIR")},
      {"XMODIFIERS", Get("XMODIFIERS")},
      {"SDL_IM_MODULE", Get("SDL_IM_MODULE")},
      {"IBUS_ADDRESS", Get("IBUS_ADDRESS")},
      {"XDG_CONFIG_HOME", Get("XDG_CONFIG_HOME")},
      {"HOME", Get("HOME")}};
};

TEST_F(LeanStart, NoComposeTableAndNoBusAutolaunchWhileHeldThenAsBefore) {
  unsetenv("XCOMPOSEFILE");
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  unsetenv("XDG_RUNTIME_DIR");
  {
    screen::LeanVideoStart lean;
    EXPECT_EQ(Get("XCOMPOSEFILE"), "/dev/null");
    const auto bus = Get("DBUS_SESSION_BUS_ADDRESS");
    ASSERT_TRUE(bus.has_value());
    EXPECT_NE(bus->find("unix:path=/dev/null/"), std::string::npos) << *bus;
  }
  EXPECT_EQ(Get("XCOMPOSEFILE"), std::nullopt);
  EXPECT_EQ(Get("DBUS_SESSION_BUS_ADDRESS"), std::nullopt);
}

TEST_F(LeanStart, WhatThePlayerSetIsLeftAlone) {
  setenv("XCOMPOSEFILE", "/home/player/.XCompose", 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus", 1);
  {
    screen::LeanVideoStart lean;
    EXPECT_EQ(Get("XCOMPOSEFILE"), "/home/player/.XCompose");
    EXPECT_EQ(Get("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/run/user/1000/bus");
  }
  EXPECT_EQ(Get("XCOMPOSEFILE"), "/home/player/.XCompose");
  EXPECT_EQ(Get("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/run/user/1000/bus");
}

// A bus at the runtime folder's usual place is the session's: libdbus finds it there.
TEST_F(LeanStart, ABusInTheRuntimeFolderIsUsed) {
  char folder[] = "/tmp/lean_start_test.XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string socket_path = std::string(folder) + "/bus";
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socket_path.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  setenv("XDG_RUNTIME_DIR", folder, 1);
  {
    screen::LeanVideoStart lean;
    EXPECT_EQ(Get("DBUS_SESSION_BUS_ADDRESS"), std::nullopt);
  }
  close(fd);
  std::filesystem::remove_all(folder);
}

// The window reads its keys itself only where no input method or compose table of the
// player's can stand between them.
TEST_F(LeanStart, KeysComeStraightOnlyWithoutAnInputMethodOrComposeTable) {
  char folder[] = "/tmp/lean_start_test.XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string with_ibus = std::string(folder) + "/with",
                    without = std::string(folder) + "/without";
  std::filesystem::create_directories(with_ibus + "/ibus/bus");
  std::filesystem::create_directories(without);
  struct Case {
    const char* what;
    const char* variable;  // set to value, or nullptr for none
    const char* value;
    const char* config;  // XDG_CONFIG_HOME's folder: "with" an IBus address folder, or "without"
    bool straight;
  };
  const Case cases[] = {
      {"nothing named", nullptr, nullptr, "without", true},
      {"no input method, said so", "XMODIFIERS", "@im=none", "without", true},
      {"empty names", "XMODIFIERS", "", "without", true},
      {"an XIM server", "XMODIFIERS", "@im=ibus", "without", false},
      {"fcitx for SDL", "SDL_IM_MODULE", "fcitx", "without", false},
      {"IBus's address", "IBUS_ADDRESS", "unix:path=/tmp/ibus", "without", false},
      {"the player's compose table", "XCOMPOSEFILE", "/home/player/.XCompose", "without", false},
      {"an IBus of this user's", nullptr, nullptr, "with", false},
  };
  for (const Case& c : cases) {
    for (const char* name : {"XMODIFIERS", "SDL_IM_MODULE", "IBUS_ADDRESS", "XCOMPOSEFILE"})
      unsetenv(name);
    if (c.variable != nullptr) setenv(c.variable, c.value, 1);
    setenv("XDG_CONFIG_HOME", (std::string(folder) + "/" + c.config).c_str(), 1);
    EXPECT_EQ(screen::KeysComeStraight(), c.straight) << c.what;
  }
  // Without XDG_CONFIG_HOME, IBus's folder is under the home's .config.
  unsetenv("XDG_CONFIG_HOME");
  std::filesystem::create_directories(without + "/.config/ibus/bus");
  setenv("HOME", without.c_str(), 1);
  EXPECT_FALSE(screen::KeysComeStraight()) << "IBus under $HOME/.config";
  std::filesystem::remove_all(folder);
}

}  // namespace

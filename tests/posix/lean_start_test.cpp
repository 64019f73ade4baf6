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
  std::pair<const char*, std::optional<std::string>> saved_[3] = {
      {"XCOMPOSEFILE", Get("XCOMPOSEFILE")},
      {"DBUS_SESSION_BUS_ADDRESS", Get("DBUS_SESSION_BUS_ADDRESS")},
      {"XDG_RUNTIME_DIR", Get("XDG_RUNTIME_DIR")}};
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

}  // namespace

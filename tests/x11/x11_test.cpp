// What the window asks of an X server, on an Xvfb server of the test's own: the monitors and the
// work area the window is placed by, and why a display gives no window.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "screen/x11/desktop.h"
#include "screen/x11/x11_window.h"

namespace screen {
namespace {

// An Xvfb server on a free display number, of this size, for the test's life; DISPLAY names it.
class Xvfb {
 public:
  explicit Xvfb(const std::string& size) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      const std::string screen = size + "x24";
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    pid_ = pid;
    char text[32] = {};
    ssize_t got = 0;
    while (got < static_cast<ssize_t>(sizeof text) - 1) {
      const ssize_t more = read(fds[0], text + got, sizeof text - 1 - got);
      if (more <= 0 || text[got + more - 1] == '\n') {
        got += more > 0 ? more : 0;
        break;
      }
      got += more;
    }
    close(fds[0]);
    const std::string number(text, static_cast<std::size_t>(got));
    if (!number.empty() && number.back() == '\n') name_ = ":" + number.substr(0, number.size() - 1);
    if (!name_.empty()) setenv("DISPLAY", name_.c_str(), 1);
  }
  ~Xvfb() { Stop(); }

  // The server goes, as when a desktop session ends: its display number is then nobody's.
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

TEST(X11Desktop, TheMonitorIsTheServersScreenAndUsableWholeWithoutAWorkArea) {
  Xvfb server("1234x567");
  ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
  Desktop desktop;
  ASSERT_TRUE(QueryX11Desktop(desktop));
  ASSERT_EQ(desktop.monitors.size(), 1u);
  const Monitor& monitor = desktop.monitors[0];
  EXPECT_EQ(monitor.area, (Rect{0, 0, 1234, 567}));
  EXPECT_EQ(monitor.usable, monitor.area) << "no window manager set a work area";
  ASSERT_TRUE(desktop.pointer.has_value());
}

TEST(X11Refusal, ADisplayThatAnswersLeavesSdlsReasonAndOneGoneSaysNothingAnswers) {
  Xvfb server("640x400");
  ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
  const std::string name = server.name();
  EXPECT_EQ(WhyNoX11Display(name, "SDL's words"), "no display available (SDL's words)");
  server.Stop();
  EXPECT_EQ(WhyNoX11Display(name, "SDL's words"), "nothing answers on the display " + name);
  Desktop desktop;
  EXPECT_FALSE(QueryX11Desktop(desktop));
  EXPECT_TRUE(desktop.monitors.empty());
}

}  // namespace
}  // namespace screen

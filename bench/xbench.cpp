// The whole-program benchmark: runs the game, the bare SDL2 reference and the Xlib floor on an
// X display (Xvfb), types real key events through XTest and watches the pixels on the X server
// with XGetImage.
//
//   xbench --game build/karometteran --reference build-bench/bench/sdl_reference
//          [--floor build-bench/bench/xlib_floor] [--game-arg ARG]... [--fullscreen 1]
//          [--whole 1] [--silent 1] [--runs 3] [--start-runs 7] [--keys-only 1] [--markdown FILE]
//
// --game-arg passes an option to the game. --fullscreen 1 starts them all in full screen.
// The reference and the floor do the game's work at the game's size: a key changes and sends
// only the part of the picture a disk's tiles cover, and beeps and flashes the window's border
// as the game's prompt does (their --beep: the game's samples, audio device and linger, the same
// frame for the same time); --whole 1 measures instead their versions that redraw and send the
// whole picture for every key. Their silent versions (no beep, no flash) are measured beside
// them for comparison, unless --silent 0. --keys-only 1 measures the keys alone: no start-up,
// waiting or replay figures; --runs 0 measures the start-ups alone.
//
// Each figure is given for the game, the reference and the floor (bench/xlib_floor.cpp, the least
// any program can do on the X server), both beeping and flashing, with the game's ratio to the
// two, and the silent reference and floor beside them; the targets are judged against the ones
// that beep and flash. The start-up is measured for the game and the two that beep (a silent
// one starts the same). Processor time
// and context switches are counted by the kernel for every thread (and child) the program ever
// had, ended ones included, from perf events opened on it before it starts (as `perf stat`
// counts). For each program, the median over the runs of:
//   start to first frame      fork until the first picture's pixels are on the server
//   CPU while waiting          processor time over 5 s at a prompt, 2 s after the last key
//   wake-ups while waiting     context switches, per s
//   CPU per key                processor time over the timed keys, divided by the keys typed
//                              (each pressed, and released once its pixels are seen and
//                              12 ms have passed)
//   context switches per key   the same for the context switches
//   key to pixels              XTest key until the changed pixels are on the server; median
//                              and worst of 50 keys, for a lift, a move and a refused placement
//                              (the refused key and a 0 typed at once, timed to the put-back,
//                              since a refusal itself changes no pixel)
//   replay of 20 steps         each of the 60 pauses between the presented stages against
//                              0.2 s, and the processor time and the context switches from the
//                              key to the end of the replay; then the game's pauses again while
//                              a key arrives every 10 ms, and while a flood of 10,000 keys
//                              arrives, median and worst
//   peak RSS                   VmHWM at the end of the run
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <dirent.h>
#include <fcntl.h>
#include <linux/perf_event.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "screen/clock_rate.h"
#include "screen/model.h"
#include "screen/units/placement.h"
#include "screen/units/status.h"
#include "tests/model/puzzle.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::duration;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return duration<double>(b - a).count();
}

void SleepUs(int us) {
  std::this_thread::sleep_for(std::chrono::microseconds(us));
}

// ---------------------------------------------------------------------------------------------
// What the kernel counts of a program: its processor time and context switches, summed over
// every thread (and child process) it ever had, ended ones included, as `perf stat` counts
// them. The counters are opened on the child before it runs the program and start at its exec.

// The counts so far.
struct Counts {
  double cpu_s = 0;     // task-clock: time on a processor, in seconds
  double switches = 0;  // context switches, voluntary and involuntary
};

Counts operator-(const Counts& a, const Counts& b) {
  return {a.cpu_s - b.cpu_s, a.switches - b.switches};
}

int OpenCounter(pid_t pid, unsigned long long config, bool user_only) {
  perf_event_attr a{};
  a.size = sizeof a;
  a.type = PERF_TYPE_SOFTWARE;
  a.config = config;
  a.inherit = 1;  // every thread and child made after the counter opens
  a.disabled = 1;
  a.enable_on_exec = 1;
  a.exclude_kernel = user_only ? 1 : 0;
  a.exclude_hv = user_only ? 1 : 0;
  return static_cast<int>(syscall(SYS_perf_event_open, &a, pid, -1, -1, PERF_FLAG_FD_CLOEXEC));
}

// Where the context switches can only be counted for the threads alive at each sample (an
// unprivileged user under perf_event_paranoid 2 counts no switch with the kernel excluded),
// they are so counted, and the table says so.
bool g_switches_of_live_threads_only = false;

long LiveThreadSwitches(pid_t pid);

class Counters {
 public:
  // Opens the counters on pid, a child stopped before its exec.
  explicit Counters(pid_t pid) : pid_(pid) {
    cpu_ = OpenCounter(pid, PERF_COUNT_SW_TASK_CLOCK, false);
    if (cpu_ >= 0) {
      switches_ = OpenCounter(pid, PERF_COUNT_SW_CONTEXT_SWITCHES, false);
    } else {
      cpu_ = OpenCounter(pid, PERF_COUNT_SW_TASK_CLOCK, true);
      g_switches_of_live_threads_only = true;
    }
    if (cpu_ < 0) {
      throw std::runtime_error(std::string("cannot count the program's processor time (") +
                               std::strerror(errno) +
                               "): run as root or with kernel.perf_event_paranoid <= 2");
    }
  }
  ~Counters() {
    if (cpu_ >= 0) close(cpu_);
    if (switches_ >= 0) close(switches_);
  }
  Counters(const Counters&) = delete;
  Counters& operator=(const Counters&) = delete;

  Counts Read() const {
    Counts c;
    c.cpu_s = static_cast<double>(Value(cpu_)) / 1e9;
    c.switches = switches_ >= 0 ? static_cast<double>(Value(switches_))
                                : static_cast<double>(LiveThreadSwitches(pid_));
    return c;
  }

 private:
  static std::uint64_t Value(int fd) {
    std::uint64_t v = 0;
    if (read(fd, &v, sizeof v) != static_cast<ssize_t>(sizeof v)) return 0;
    return v;
  }

  pid_t pid_;
  int cpu_ = -1, switches_ = -1;
};

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

long StatusField(const std::string& status, const std::string& name) {
  const auto at = status.find(name + ":");
  if (at == std::string::npos) return 0;
  return std::strtol(status.c_str() + at + name.size() + 1, nullptr, 10);
}

long LiveThreadSwitches(pid_t pid) {
  long switches = 0;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  if (DIR* dir = opendir(tasks.c_str())) {
    while (const dirent* e = readdir(dir)) {
      if (e->d_name[0] == '.') continue;
      const std::string status = ReadWhole(tasks + "/" + e->d_name + "/status");
      switches += StatusField(status, "voluntary_ctxt_switches") +
                  StatusField(status, "nonvoluntary_ctxt_switches");
    }
    closedir(dir);
  }
  return switches;
}

// Whether a thread of the program plays sound: the game's own ("beeper") or SDL's audio threads.
bool SoundPlays(pid_t pid) {
  bool plays = false;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  if (DIR* dir = opendir(tasks.c_str())) {
    while (const dirent* e = readdir(dir)) {
      if (e->d_name[0] == '.') continue;
      const std::string comm = ReadWhole(tasks + "/" + e->d_name + "/comm");
      plays = plays || comm.rfind("beeper", 0) == 0 || comm.rfind("SDLAudio", 0) == 0;
    }
    closedir(dir);
  }
  return plays;
}

// The counts of a process's main thread alone (the thread whose id is the process's).
Counts MainThreadCounts(pid_t pid) {
  const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid);
  const std::string status = ReadWhole(task + "/status");
  Counts c;
  c.cpu_s = std::strtod(ReadWhole(task + "/schedstat").c_str(), nullptr) / 1e9;
  c.switches = static_cast<double>(StatusField(status, "voluntary_ctxt_switches") +
                                   StatusField(status, "nonvoluntary_ctxt_switches"));
  return c;
}

// The machine's load average over the last minute.
double LoadAverage() {
  return std::strtod(ReadWhole("/proc/loadavg").c_str(), nullptr);
}

double PeakRssMb(pid_t pid) {
  return StatusField(ReadWhole("/proc/" + std::to_string(pid) + "/status"), "VmHWM") / 1024.0;
}

// ---------------------------------------------------------------------------------------------
// The X side: finding the program's window, reading its pixels, typing keys.

int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

class X {
 public:
  X() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) throw std::runtime_error("cannot open the X display (DISPLAY?)");
    int event, error, major, minor;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
      throw std::runtime_error("the X server has no XTEST extension");
    XSetErrorHandler(IgnoreErrors);
    pid_atom_ = XInternAtom(display_, "_NET_WM_PID", False);
  }
  ~X() { XCloseDisplay(display_); }

  // The largest viewable window that names pid as its owner, or 0.
  Window FindWindow(pid_t pid) {
    Window best = 0;
    long best_area = 0;
    std::function<void(Window)> visit = [&](Window w) {
      Window root, parent, *children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(display_, w, &root, &parent, &children, &count)) return;
      for (unsigned i = 0; i < count; ++i) {
        const Window c = children[i];
        if (OwnerPid(c) == pid) {
          XWindowAttributes a;
          if (XGetWindowAttributes(display_, c, &a) && a.map_state == IsViewable &&
              static_cast<long>(a.width) * a.height > best_area) {
            best = c;
            best_area = static_cast<long>(a.width) * a.height;
          }
        }
        visit(c);
      }
      if (children != nullptr) XFree(children);
    };
    visit(DefaultRootWindow(display_));
    return best;
  }

  // Where the 640 by 400 picture shows in the window: filling the largest 16:10 area of it,
  // centred, as the game places it (a whole multiple where the window is one).
  using Geometry = screen::Rect;
  Geometry Measure(Window w) {
    XWindowAttributes a{};
    XGetWindowAttributes(display_, w, &a);
    return screen::PlacePicture(a.width, a.height).rect;
  }

  // 0xRRGGBB of the window's pixel that holds the centre of screen pixel (x, y), or -1 when it
  // cannot be read.
  long Pixel(Window w, const Geometry& g, int x, int y) {
    const int wx = g.x + static_cast<int>((2 * x + 1) * std::int64_t{g.w} / 1280);
    const int wy = g.y + static_cast<int>((2 * y + 1) * std::int64_t{g.h} / 800);
    XImage* image = XGetImage(display_, w, wx, wy, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return -1;
    const long rgb = static_cast<long>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return rgb;
  }

  void Focus(Window w) {
    XWindowAttributes a{};
    XGetWindowAttributes(display_, w, &a);
    XTestFakeMotionEvent(display_, -1, a.x + a.width / 2, a.y + a.height / 2, 0);
    XSetInputFocus(display_, w, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
  }

  // Presses and releases the key that types ch; with `taken`, returns when the X server has
  // taken both, as a typist program does, else as soon as they are sent.
  void Type(char ch, bool taken = false) {
    XTestFakeKeyEvent(display_, Code(ch), True, 0);
    XTestFakeKeyEvent(display_, Code(ch), False, 0);
    if (taken) {
      XSync(display_, False);
    } else {
      XFlush(display_);
    }
  }
  // Presses, or releases, the key that types ch: sent at once.
  void Press(char ch, bool down) {
    XTestFakeKeyEvent(display_, Code(ch), down ? True : False, 0);
    XFlush(display_);
  }

 private:
  long OwnerPid(Window w) {
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display_, w, pid_atom_, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                           &after, &data) == Success &&
        data != nullptr) {
      if (items == 1 && format == 32) pid = *reinterpret_cast<long*>(data);
      XFree(data);
    }
    return pid;
  }

  KeyCode Code(char ch) {
    const KeyCode code = XKeysymToKeycode(display_, static_cast<KeySym>(ch));
    if (code == 0) throw std::runtime_error(std::string("no key types ") + ch);
    return code;
  }

  Display* display_;
  Atom pid_atom_;
};

// ---------------------------------------------------------------------------------------------
// A program under test, and what a run of it looks at.

// A pixel of the 640 by 400 picture and the colour it is waited for.
struct Probe {
  int x, y;
  long rgb;
};

enum class Kind { kSetup, kLift, kMove, kRefused };

// Keys typed at once, and the pixels that show they were handled.
struct Step {
  std::string keys;
  std::vector<Probe> until;
  Kind kind = Kind::kSetup;
};

struct Script {
  std::vector<Probe> first_frame;
  std::vector<Step> before_idle;  // brings the program to the prompt where it idles
  std::vector<Step> keys;         // the timed keys (and the setup between them)
  std::vector<Step> before_replay;
  char replay_key = '5';
  std::vector<Probe> replay_stages;  // one probe per presented stage, in order
};

// The puzzle's colours as the window shows them: the model's palette.
constexpr long Shown(int colour) {
  return static_cast<long>(screen::kPalette[colour]);
}
constexpr long kBlack = Shown(puzzle::kBlack), kBlue = Shown(puzzle::kBlue),
               kPole = Shown(puzzle::kPole), kGrey = Shown(puzzle::kGrey),
               kBoard = Shown(puzzle::kBoard), kFrame = Shown(puzzle::kFrame),
               kWhite = Shown(puzzle::kWhite);

// A pixel inside the fill of a disk of size `size` at `level` of `pole`, left of the pole.
Probe Disk(int pole, int level, int size, long rgb) {
  return {puzzle::DiskLeft(pole, size) + 4, puzzle::LevelTop(level) + 8, rgb};
}

// The game, dealt five disks a set. The size-3 disk of the first set goes back and forth
// between pole 1 (level 5) and pole 3 (level 1).
Script GameScript() {
  Script s;
  // The frame's pixel inside the margin that flashes with the first prompt's beep.
  s.first_frame = {{88, 200, kPole}, {300, 100, kBoard}, {screen::kFlashMargin, 200, kFrame}};
  s.before_idle = {{"5", {Disk(1, 5, 3, kWhite), Disk(2, 5, 3, kBlue)}, Kind::kSetup}};
  const auto there_and_back = [](std::vector<Step>& steps, Kind lift, Kind move) {
    steps.push_back({"1", {Disk(1, 5, 3, kGrey)}, lift});
    steps.push_back({"3", {Disk(3, 1, 3, kWhite)}, move});
    steps.push_back({"3", {Disk(3, 1, 3, kGrey)}, lift});
    steps.push_back({"1", {Disk(1, 5, 3, kWhite)}, move});
  };
  for (int i = 0; i < 25; ++i)
    there_and_back(s.keys, Kind::kLift, Kind::kMove);
  // The size-3 disk to pole 3; then the size-4 disk lifted and refused there, and put back.
  s.keys.push_back({"1", {Disk(1, 5, 3, kGrey)}, Kind::kSetup});
  s.keys.push_back({"3", {Disk(3, 1, 3, kWhite)}, Kind::kSetup});
  for (int i = 0; i < 50; ++i) {
    s.keys.push_back({"1", {Disk(1, 4, 4, kGrey)}, Kind::kSetup});
    s.keys.push_back({"30", {Disk(1, 4, 4, kWhite)}, Kind::kRefused});
  }
  // A fresh deal and a log of 20 moves.
  s.before_replay.push_back({"7", {Disk(1, 5, 3, kWhite), Disk(3, 1, 3, kBoard)}, Kind::kSetup});
  for (int i = 0; i < 10; ++i)
    there_and_back(s.before_replay, Kind::kSetup, Kind::kSetup);
  for (int step = 1; step <= 20; ++step) {
    const bool out = step % 2 == 1;
    const Probe from = out ? Disk(1, 5, 3, 0) : Disk(3, 1, 3, 0);
    const Probe to = out ? Disk(3, 1, 3, 0) : Disk(1, 5, 3, 0);
    s.replay_stages.push_back({from.x, from.y, kGrey});
    s.replay_stages.push_back({from.x, from.y, kBoard});
    s.replay_stages.push_back({to.x, to.y, kWhite});
  }
  s.replay_stages.push_back({55, 380, kBoard});  // the message bar is gone
  return s;
}

// The reference: every key shows the next colour of its cycle; its animation shows 61.
Script ReferenceScript() {
  const long cycle[3] = {kBoard, kGrey, kWhite};
  unsigned pictures = 1;
  const auto next = [&](int keys) {
    pictures += keys;
    return std::vector<Probe>{{320, 200, cycle[(pictures - 1) % 3]}};
  };
  Script s;
  s.first_frame = {{320, 200, cycle[0]}};
  for (int i = 0; i < 25; ++i) {
    s.keys.push_back({"1", next(1), Kind::kLift});
    s.keys.push_back({"3", next(1), Kind::kMove});
    s.keys.push_back({"3", next(1), Kind::kLift});
    s.keys.push_back({"1", next(1), Kind::kMove});
  }
  for (int i = 0; i < 50; ++i) {
    s.keys.push_back({"1", next(1), Kind::kSetup});
    s.keys.push_back({"30", next(2), Kind::kRefused});
  }
  for (int i = 0; i < 61; ++i)
    s.replay_stages.push_back(next(1)[0]);
  return s;
}

struct Program {
  std::string name;
  std::string path;
  Script script;
  std::vector<std::string> args;
};

// ---------------------------------------------------------------------------------------------
// One run of a program.

class Run {
 public:
  Run(X& x, const Program& program) : x_(x), program_(program) {
    // Each run keeps its game and settings in a home of its own, so that it starts at the
    // title as a first start does, whatever the runs before (or a player's home) left.
    char home[] = "/tmp/xbench-home.XXXXXX";
    if (mkdtemp(home) != nullptr) home_ = home;
    // The child waits on a pipe until its counters are open, then runs the program.
    int go[2];
    if (pipe2(go, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      std::vector<char*> argv{const_cast<char*>(program.path.c_str())};
      for (const std::string& arg : program.args)
        argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      if (!home_.empty()) {
        setenv("XDG_STATE_HOME", (home_ + "/state").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home_ + "/config").c_str(), 1);
      }
      char ready;
      if (read(go[0], &ready, 1) != 1) _exit(127);
      execv(program.path.c_str(), argv.data());
      std::perror(program.path.c_str());
      _exit(127);
    }
    close(go[0]);
    try {
      counters_.emplace(pid_);
    } catch (...) {
      close(go[1]);
      Stop();
      throw;
    }
    start_ = Clock::now();
    const bool released = write(go[1], "x", 1) == 1;
    close(go[1]);
    if (!released) throw Failure("could not start");
  }
  ~Run() { Stop(); }

  // Seconds from the fork until the first picture is on the server.
  double FirstFrame() {
    // The window may still change its size (to a full screen) before its first picture.
    const auto shown = WaitFor(program_.script.first_frame, 20.0, 100, true);
    x_.Focus(window_);
    return Seconds(start_, shown);
  }

  // Presses the keys of a step and waits for its pixels: the time from the first key. The keys
  // are released once the picture has changed and 12 ms have passed (as xdotool releases a key;
  // a player's finger takes longer), so that what a program does with a release counts with
  // the key.
  double Do(const Step& step, int poll_us = 50) {
    const auto typed = Clock::now();
    for (char ch : step.keys)
      x_.Press(ch, true);
    const double seconds = Seconds(typed, WaitFor(step.until, 5.0, poll_us));
    std::this_thread::sleep_until(typed + std::chrono::milliseconds(12));
    for (char ch : step.keys)
      x_.Press(ch, false);
    return seconds;
  }

  Clock::time_point WaitFor(const std::vector<Probe>& probes, double timeout_s, int poll_us,
                            bool measure = false) {
    const auto deadline = Clock::now() + duration<double>(timeout_s);
    for (;;) {
      bool all = true;
      for (const Probe& p : probes) {
        if (!all) break;
        long rgb = window_ != 0 ? x_.Pixel(window_, geometry_, p.x, p.y) : -1;
        if (rgb < 0) {
          // No window yet, or the one found was replaced (as SDL does when a renderer needs
          // another visual): look again.
          window_ = x_.FindWindow(pid_);
          if (window_ != 0) geometry_ = x_.Measure(window_);
          rgb = window_ != 0 ? x_.Pixel(window_, geometry_, p.x, p.y) : -1;
        }
        all = rgb == p.rgb;
      }
      const auto now = Clock::now();
      if (all) return now;
      if (measure && window_ != 0) geometry_ = x_.Measure(window_);
      if (now > deadline) {
        std::ostringstream what;
        what << "timed out waiting for";
        for (const Probe& p : probes) {
          what << " (" << p.x << "," << p.y << ")=" << std::hex << p.rgb << " saw "
               << x_.Pixel(window_, geometry_, p.x, p.y) << std::dec;
        }
        throw Failure(what.str());
      }
      if (Exited()) throw Failure("the program ended");
      if (poll_us > 0) SleepUs(poll_us);
    }
  }

  pid_t pid() const { return pid_; }
  Counts Count() const { return counters_->Read(); }
  // The main thread's alone, from /proc.
  Counts MainThread() const { return MainThreadCounts(pid_); }

  // Where the picture is now, once the window has settled (in full screen, say).
  void Remeasure() {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (window_ != 0) geometry_ = x_.Measure(window_);
  }

  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 200 && !Exited(); ++i)
      SleepUs(10000);
    if (!Exited()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = 0;
    if (!home_.empty()) std::filesystem::remove_all(home_);
  }

  std::runtime_error Failure(const std::string& what) const {
    return std::runtime_error(program_.name + ": " + what);
  }

 private:
  bool Exited() {
    int status;
    if (pid_ <= 0) return true;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = 0;
      return true;
    }
    return false;
  }

  X& x_;
  const Program& program_;
  pid_t pid_ = 0;
  std::string home_;
  Clock::time_point start_;
  Window window_ = 0;
  X::Geometry geometry_;
  std::optional<Counters> counters_;
};

// ---------------------------------------------------------------------------------------------
// Figures.

struct Figures {
  std::vector<double> start_ms;
  std::vector<double> idle_cpu_pct, wakeups_per_s;
  std::vector<double> key_cpu_us, key_switches;
  std::vector<double> key_main_cpu_us, key_main_switches;  // the main thread's share
  std::vector<double> lift_med, lift_max, move_med, move_max, refused_med, refused_max;
  std::vector<double> pause_med, pause_worst_dev_pct, pause_within;
  std::vector<double> replay_cpu_pct, replay_wakeups_per_s;
  std::vector<double> keyed_pause_med, keyed_pause_worst_dev_pct;  // a key every 10 ms
  std::vector<double> flood_pause_med, flood_pause_worst_dev_pct;  // 10,000 keys at once
  std::vector<double> rss_mb;
};

double Median(std::vector<double> v) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Max(const std::vector<double>& v) {
  return v.empty() ? NAN : *std::max_element(v.begin(), v.end());
}

// One start-up; counted unless it only warms the caches.
void MeasureStart(X& x, const Program& program, bool counted, Figures& f) {
  Run run(x, program);
  const double s = run.FirstFrame();
  if (counted) f.start_ms.push_back(1000 * s);
}

// What arrives during a replay: nothing, a letter every 10 ms, or 10,000 letters as fast as the
// X server takes them, each taken before the next is sent (as a typing program does; about four
// times as fast as xdotool types, or more). Letters, because a replay takes them and does nothing
// with them.
enum class Typing { kNone, kEvery10Ms, kFlood };

struct Pauses {
  double median = NAN, worst_dev_pct = NAN;
  int within = 0;  // pauses within 5 % of 0.2 s
};

Pauses MeasureReplay(X& x, Run& run, const Script& script, Typing typing) {
  std::atomic<bool> stop{false};
  std::thread typist;
  x.Type(script.replay_key);
  std::vector<Clock::time_point> shown;
  shown.push_back(run.WaitFor({script.replay_stages.front()}, 5.0, 250));
  if (typing != Typing::kNone) {
    // A connection of its own: Xlib's is not for two threads.
    typist = std::thread([typing, &stop] {
      X keys;
      const auto t0 = Clock::now();
      for (int i = 0; !stop && (typing == Typing::kEvery10Ms || i < 10000); ++i) {
        keys.Type('x', true);
        if (typing == Typing::kEvery10Ms) SleepUs(10000);
      }
      if (typing == Typing::kFlood)
        std::fprintf(stderr, "  the flood's 10,000 keys typed in %.0f ms\n",
                     1000 * Seconds(t0, Clock::now()));
    });
  }
  try {
    for (std::size_t i = 1; i < script.replay_stages.size(); ++i)
      shown.push_back(run.WaitFor({script.replay_stages[i]}, 5.0, 250));
  } catch (...) {
    stop = true;
    if (typist.joinable()) typist.join();
    throw;
  }
  stop = true;
  if (typist.joinable()) typist.join();
  const char* what = typing == Typing::kNone        ? ""
                     : typing == Typing::kEvery10Ms ? " (a key every 10 ms)"
                                                    : " (a flood)";
  std::vector<double> pauses;
  Pauses p;
  p.worst_dev_pct = 0;
  for (std::size_t i = 1; i < shown.size(); ++i) {
    const double pause = Seconds(shown[i - 1], shown[i]);
    pauses.push_back(1000 * pause);
    const double dev = std::fabs(pause - screen::kPauseSeconds) / screen::kPauseSeconds * 100;
    p.worst_dev_pct = std::max(p.worst_dev_pct, dev);
    p.within += dev <= 5 ? 1 : 0;
    if (dev > 5)
      std::fprintf(stderr, "  pause %zu of %zu%s: %.1f ms\n", i, shown.size() - 1, what,
                   1000 * pause);
  }
  p.median = Median(pauses);
  return p;
}

// CPU and wake-ups at a prompt.
void MeasureWaiting(Run& run, Figures& f) {
  const Counts a = run.Count();
  const auto t0 = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(5));
  const Counts idle = run.Count() - a;
  const double idle_s = Seconds(t0, Clock::now());
  f.idle_cpu_pct.push_back(100 * idle.cpu_s / idle_s);
  f.wakeups_per_s.push_back(idle.switches / idle_s);
}

// The replays, quiet and under keys, and the peak memory at the end.
void MeasureReplays(X& x, Run& run, const Program& program, Figures& f) {
  const Script& script = program.script;
  // The replay: the time each stage's pixels appear; a pause is the time between two stages.
  for (const Step& step : script.before_replay)
    run.Do(step);
  // After the beeps of the keys before have played and the device has closed with its threads:
  // keys typed fast queue seconds of beeps (up to 3 s), which play on into the replay and
  // would count as its wake-ups.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (SoundPlays(run.pid()) && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const Counts before = run.Count();
  const auto started = Clock::now();
  const Pauses quiet = MeasureReplay(x, run, script, Typing::kNone);
  const Counts replay = run.Count() - before;
  const double replay_s = Seconds(started, Clock::now());
  f.replay_cpu_pct.push_back(100 * replay.cpu_s / replay_s);
  f.replay_wakeups_per_s.push_back(replay.switches / replay_s);
  f.pause_med.push_back(quiet.median);
  f.pause_worst_dev_pct.push_back(quiet.worst_dev_pct);
  f.pause_within.push_back(quiet.within);

  // The same replay while keys arrive: the game takes one a step and keeps the rest in its key
  // buffer, which the prompt after the replay then empties. The reference has no key buffer
  // (every key is a picture), so only the game is measured so.
  if (program.name == "game") {
    for (const Typing typing : {Typing::kEvery10Ms, Typing::kFlood}) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      const Pauses keyed = MeasureReplay(x, run, script, typing);
      (typing == Typing::kFlood ? f.flood_pause_med : f.keyed_pause_med).push_back(keyed.median);
      (typing == Typing::kFlood ? f.flood_pause_worst_dev_pct : f.keyed_pause_worst_dev_pct)
          .push_back(keyed.worst_dev_pct);
    }
  }

  f.rss_mb.push_back(PeakRssMb(run.pid()));
}

void MeasureSession(X& x, const Program& program, Figures& f, std::mt19937& random,
                    bool keys_only) {
  const Script& script = program.script;
  Run run(x, program);
  run.FirstFrame();
  run.Remeasure();
  for (const Step& step : script.before_idle)
    run.Do(step);

  // Waiting at a prompt: after the last key's beep has long died away.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  if (!keys_only) MeasureWaiting(run, f);

  // Keys, at irregular intervals so that they fall on every phase of the display refresh.
  std::vector<double> lift, move, refused;
  std::uniform_int_distribution<int> gap_ms(20, 45);
  const Counts keys_before = run.Count(), main_before = run.MainThread();
  std::size_t typed = 0;
  for (const Step& step : script.keys) {
    std::this_thread::sleep_for(std::chrono::milliseconds(gap_ms(random)));
    const double ms = 1000 * run.Do(step);
    typed += step.keys.size();
    if (step.kind == Kind::kLift) lift.push_back(ms);
    if (step.kind == Kind::kMove) move.push_back(ms);
    if (step.kind == Kind::kRefused) refused.push_back(ms);
  }
  const Counts keys = run.Count() - keys_before;
  f.key_cpu_us.push_back(1e6 * keys.cpu_s / static_cast<double>(typed));
  f.key_switches.push_back(keys.switches / static_cast<double>(typed));
  const Counts main = run.MainThread() - main_before;
  f.key_main_cpu_us.push_back(1e6 * main.cpu_s / static_cast<double>(typed));
  f.key_main_switches.push_back(main.switches / static_cast<double>(typed));
  f.lift_med.push_back(Median(lift));
  f.lift_max.push_back(Max(lift));
  f.move_med.push_back(Median(move));
  f.move_max.push_back(Max(move));
  f.refused_med.push_back(Median(refused));
  f.refused_max.push_back(Max(refused));
  if (!keys_only) MeasureReplays(x, run, program, f);
}

// ---------------------------------------------------------------------------------------------
// The table.

struct Row {
  std::string figure;
  double game, ref, floor;  // the yardsticks that beep and flash
  double silent_ref, silent_floor;
  std::string unit;
  std::string target;
  bool target_met;
  bool ratio_judged;  // whether the game must stay within 1.5 times the reference
  int digits = 1;
};

std::string Format(double v, int digits) {
  if (std::isnan(v)) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", digits, v);
  return text;
}

std::string Ratio(double a, double b) {
  return Format(b > 0 ? a / b : NAN, 2);
}

// What the table says beside its rows: how the figures were taken, and on how loaded a machine.
struct Conditions {
  int runs = 0, start_runs = 0;
  double load_before = NAN, load_after = NAN;
};

std::string Table(const std::vector<Row>& rows, const Conditions& c) {
  std::ostringstream out;
  out << "| figure | game | reference | floor | game / reference | game / floor | "
         "silent reference | silent floor | target | verdict |\n";
  out << "|---|---:|---:|---:|---:|---:|---:|---:|---|---|\n";
  for (const Row& r : rows) {
    std::string verdict = std::isnan(r.game) || r.target == "(shown)" ? "-"
                          : r.target_met                              ? "ok"
                                                                      : "MISSES target";
    if (r.ratio_judged && !std::isnan(r.game) &&
        !(r.game <= 1.5 * r.ref || r.game <= r.ref + 1e-9)) {
      verdict += ", above 1.5 x reference";
    }
    const auto value = [&](double v) { return Format(v, r.digits) + " " + r.unit; };
    out << "| " << r.figure << " | " << value(r.game) << " | " << value(r.ref) << " | "
        << value(r.floor) << " | " << Ratio(r.game, r.ref) << " | " << Ratio(r.game, r.floor)
        << " | " << value(r.silent_ref) << " | " << value(r.silent_floor) << " | " << r.target
        << " | " << verdict << " |\n";
  }
  out << "\nThe reference and the floor beep and flash the window's border at every key as the "
         "game does at every prompt (the game's samples, audio device and linger; the same "
         "frame for the same 0.2 s); the targets are judged against them. The silent reference "
         "and floor, which only change and send the key's part, are shown for comparison.\n";
  out << "\nMedians over " << c.runs << " runs (start-up: " << c.start_runs
      << " runs of each after one warm-up, the programs in turn); "
      << std::thread::hardware_concurrency() << " cores seen; load average "
      << Format(c.load_before, 2) << " at the start, " << Format(c.load_after, 2)
      << " at the end. Processor time and context switches are those of every thread the "
         "program had, ended ones included";
  out << (g_switches_of_live_threads_only
              ? " (the context switches of the threads alive at each sample only: this user "
                "may not count the kernel's switches)"
              : "")
      << ".\n";
  return out.str();
}

// The replay's counting pause, in milliseconds.
constexpr double kPauseMs = 1000 * screen::kPauseSeconds;

using Series = std::vector<double> Figures::*;
using Judge = std::function<bool(double game, double ref, double floor)>;

// Every figure of the three programs: the game judged by its target.
std::vector<Row> Rows(const Figures& g, const Figures& r, const Figures& f, const Figures& sr,
                      const Figures& sf) {
  std::vector<Row> rows;
  const auto add = [&](std::string figure, Series series, std::string unit, std::string target,
                       const Judge& met, bool ratio, int digits) {
    const double game = Median(g.*series), ref = Median(r.*series), floor = Median(f.*series);
    rows.push_back({std::move(figure), game, ref, floor, Median(sr.*series), Median(sf.*series),
                    std::move(unit), std::move(target), met(game, ref, floor), ratio, digits});
  };
  const auto below = [](double limit) {
    return [limit](double game, double, double) { return game < limit; };
  };
  const auto within_of_ref = [](double factor) {
    return [factor](double game, double ref, double) { return game <= factor * ref + 1e-9; };
  };
  // Where the floor was not measured, the figure is judged by nothing but its own limit.
  const auto within_of_floor = [](double factor) {
    return [factor](double game, double, double floor) {
      return std::isnan(floor) || game <= factor * floor + 1e-9;
    };
  };
  const Judge whole_pause = [](double game, double, double) {
    return std::fabs(game - kPauseMs) <= kPauseMs / 20;
  };
  const Judge at_most_5 = [](double game, double, double) { return game <= 5; };
  add(
      "start to first frame", &Figures::start_ms, "ms", "< 100 ms, <= 0.8 x reference",
      [](double game, double ref, double) { return game < 100 && game <= 0.8 * ref; }, false, 1);
  add("CPU while waiting", &Figures::idle_cpu_pct, "%", "< 0.5 % of a core", below(0.5), true, 3);
  add(
      "wake-ups while waiting", &Figures::wakeups_per_s, "/s", "<= reference",
      [](double game, double ref, double) { return game <= ref + 0.2; }, false, 1);
  add(
      "CPU per key", &Figures::key_cpu_us, "µs", "< 1 ms, <= 2 x floor",
      [](double game, double, double floor) {
        return game < 1000 && (std::isnan(floor) || game <= 2 * floor);
      },
      false, 0);
  add("context switches per key", &Figures::key_switches, "", "<= 2 x floor", within_of_floor(2),
      false, 2);
  // Where the rest goes: the game's other threads are the sound's and the keeper's.
  const Judge shown = [](double, double, double) { return true; };
  add("of which the main thread, CPU per key", &Figures::key_main_cpu_us, "µs", "(shown)", shown,
      false, 0);
  add("of which the main thread, context switches per key", &Figures::key_main_switches, "",
      "(shown)", shown, false, 2);
  const auto keys = [&](const std::string& what, Series median, Series worst) {
    add("key to pixels, " + what + ", median", median, "ms", "<= 1.3 x floor", within_of_floor(1.3),
        true, 2);
    add("key to pixels, " + what + ", worst", worst, "ms", "< 16.7 ms", below(16.7), true, 2);
  };
  keys("lift", &Figures::lift_med, &Figures::lift_max);
  keys("move", &Figures::move_med, &Figures::move_max);
  keys("refused placement", &Figures::refused_med, &Figures::refused_max);
  add("replay pause, median", &Figures::pause_med, "ms", "200 ms +- 5 %", whole_pause, false, 1);
  add("replay pause, worst deviation", &Figures::pause_worst_dev_pct, "%", "<= 5 %", at_most_5,
      false, 1);
  add(
      "replay pauses within 5 % (of 60)", &Figures::pause_within, "", "60",
      [](double game, double, double) { return game >= 60; }, false, 0);
  const auto keyed = [&](const std::string& what, Series median, Series worst) {
    add("replay pause " + what + ", median", median, "ms", "200 ms +- 5 %", whole_pause, false, 1);
    add("replay pause " + what + ", worst deviation", worst, "%", "<= 5 %", at_most_5, false, 1);
  };
  keyed("under a key every 10 ms", &Figures::keyed_pause_med, &Figures::keyed_pause_worst_dev_pct);
  keyed("under a flood of 10,000 keys", &Figures::flood_pause_med,
        &Figures::flood_pause_worst_dev_pct);
  // The game counts 3,000,001 statements a pause, which neither yardstick does: judged by its
  // own limit.
  add("CPU during the replay", &Figures::replay_cpu_pct, "%", "< 5 % of a core", below(5), false,
      3);
  add("wake-ups during the replay", &Figures::replay_wakeups_per_s, "/s", "<= 1.1 x reference",
      within_of_ref(1.1), false, 1);
  add("peak RSS (VmHWM)", &Figures::rss_mb, "MB", "< 25 MB", below(25), true, 1);
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  std::string game, reference, floor, markdown;
  std::vector<std::string> game_args, others_args;
  int runs = 3, start_runs = 7;
  bool keys_only = false, silent = true;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--game") {
      game = value;
    } else if (flag == "--reference") {
      reference = value;
    } else if (flag == "--floor") {
      floor = value;
    } else if (flag == "--runs") {
      runs = std::max(0, std::atoi(value.c_str()));
    } else if (flag == "--start-runs") {
      start_runs = std::max(1, std::atoi(value.c_str()));
    } else if (flag == "--keys-only") {
      keys_only = value != "0";
    } else if (flag == "--silent") {
      silent = value != "0";
    } else if (flag == "--markdown") {
      markdown = value;
    } else if (flag == "--game-arg") {
      game_args.push_back(value);
    } else if (flag == "--fullscreen" && value != "0") {
      game_args.push_back("--fullscreen");
      others_args.push_back("--fullscreen");
    } else if (flag == "--whole" && value != "0") {
      others_args.push_back("--whole");
    }
  }
  if (game.empty() || reference.empty()) {
    std::fprintf(stderr,
                 "usage: xbench --game PROGRAM --reference PROGRAM [--floor PROGRAM] "
                 "[--game-arg ARG]... [--fullscreen 1] [--whole 1] [--silent 0|1] [--runs N] "
                 "[--start-runs N] "
                 "[--keys-only 1] "
                 "[--markdown FILE]\n");
    return 2;
  }
  try {
    X x;
    // The floor answers keys as the reference does, so it plays the reference's script.
    std::vector<Program> programs;
    // "--game none" measures the others alone.
    if (game != "none") programs.push_back({"game", game, GameScript(), game_args});
    std::vector<std::string> beeping = others_args;
    beeping.push_back("--beep");
    programs.push_back({"reference", reference, ReferenceScript(), beeping});
    if (!floor.empty()) programs.push_back({"floor", floor, ReferenceScript(), beeping});
    if (silent) {
      programs.push_back({"silent reference", reference, ReferenceScript(), others_args});
      if (!floor.empty())
        programs.push_back({"silent floor", floor, ReferenceScript(), others_args});
    }
    std::vector<Figures> figures(programs.size());
    Conditions conditions{runs, start_runs, LoadAverage(), NAN};
    std::mt19937 random(6);
    // The start-ups in turn, A B F A B F ..., so that a change of the machine's load falls on
    // all of them alike; the first of each only warms the caches.
    if (!keys_only) std::fprintf(stderr, "start-ups\n");
    for (int i = 0; i <= start_runs && !keys_only; ++i) {
      for (std::size_t p = 0; p < programs.size(); ++p) {
        if (programs[p].name.rfind("silent ", 0) != 0)
          MeasureStart(x, programs[p], i > 0, figures[p]);
      }
    }
    for (int i = 0; i < runs; ++i) {
      for (std::size_t p = 0; p < programs.size(); ++p) {
        std::fprintf(stderr, "%s: run %d of %d\n", programs[p].name.c_str(), i + 1, runs);
        MeasureSession(x, programs[p], figures[p], random, keys_only);
      }
    }
    const auto of = [&](const std::string& name) {
      for (std::size_t p = 0; p < programs.size(); ++p) {
        if (programs[p].name == name) return figures[p];
      }
      return Figures{};
    };
    conditions.load_after = LoadAverage();
    const std::string table = Table(
        Rows(of("game"), of("reference"), of("floor"), of("silent reference"), of("silent floor")),
        conditions);
    std::fputs(table.c_str(), stdout);
    if (!markdown.empty()) std::ofstream(markdown) << table;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "xbench: %s\n", e.what());
    return 1;
  }
  return 0;
}

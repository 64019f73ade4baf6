// What the desktop's start-up and its window need of the operating system, said in the
// program's own terms: the program's name, stderr kept quiet, the file descriptors left, the
// end watch, the sound's libraries, the kept game's file. One folder of the system supplies all
// of it (screen/posix/); another system is another folder, never a condition in the window's
// code. The page needs none of it.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace screen {

class JournalStore;

// The name the program was started by, for the window's one-line messages on stderr: "NAME:
// what happened".
const char* ProgramName();

// Some libraries under the platform layer (display back ends) tell their troubles on stderr
// themselves, many lines at a time. While one of these is held, that goes nowhere; the program
// tells the outcome itself, in one line. It points descriptor 2 elsewhere for the whole
// process, so it is held on the main thread alone, while no other thread runs (the window's
// opening: the end watch, which may interrupt it then, writes through SayOnStderrInSignal); the
// sound's thread quiets its libraries in their own ways.
class QuietStderr {
 public:
  QuietStderr() : QuietStderr(-1) {}
  // What is printed goes into this descriptor instead (-1: nowhere).
  explicit QuietStderr(int into);
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// Writes the text where stderr really goes, even while a QuietStderr is held; from any thread.
// Allocates nothing.
void SayOnStderr(const std::string& text);
// The same from a signal handler that interrupted the thread holding the QuietStderr, or any
// thread while no other runs: it takes no lock and allocates nothing.
void SayOnStderrInSignal(const char* text, std::size_t size);
// Runs `run` with what it prints on stderr kept instead, as a QuietStderr holds it, and gives the
// first line of that (empty when it said nothing, or when it cannot be kept).
std::string FirstLineOnStderr(const std::function<void()>& run);

// Opening a window takes a dozen descriptors (display connections, the input method, the
// session bus); this many free are enough.
inline constexpr int kWindowDescriptors = 16;
// Whether this many more file descriptors can be opened (at most kWindowDescriptors), and the
// message for when they cannot.
bool DescriptorsLeft(int needed);
std::string TooFewDescriptors();

// While one is held, the environment holds what SDL's start reads of it as the game needs it,
// and no more; it is put back as it was when the hold ends. Held on the main thread while no
// other runs (no thread is started before the window is open), around SDL's start alone.
//
// The compose table: the input method reads the locale's (half a megabyte, about 7 ms of the
// start) to combine dead keys and Multi_key sequences. The game reads digits, Return and
// Space, none of them composed; an input method's own text (full-width digits) comes from its
// server, or as the character of a keysym, neither of which the table holds. So where the
// player names no table of their own (XCOMPOSEFILE), an empty one is read.
//
// The session bus: SDL's input-method support asks for it, and where none exists (no
// DBUS_SESSION_BUS_ADDRESS, no socket $XDG_RUNTIME_DIR/bus) libdbus would start one, forking
// dbus-launch and leaving a daemon behind (about 2 ms). An address that cannot be connected to
// fails at once instead; an input method on the session bus needs a bus that exists.
class LeanVideoStart {
 public:
  LeanVideoStart();
  ~LeanVideoStart();
  LeanVideoStart(const LeanVideoStart&) = delete;
  LeanVideoStart& operator=(const LeanVideoStart&) = delete;

 private:
  bool compose_set_ = false, bus_set_ = false;
};

// Whether a key's text is the character of its symbol, which the window can look up itself: no
// input method is named (XMODIFIERS, SDL_IM_MODULE, IBUS_ADDRESS), none of this user's can be
// found (IBus's address files), and the player names no compose table of their own, so that the
// start's empty one stands (LeanVideoStart).
bool KeysComeStraight();

// Runs `start` (which starts a thread) so that neither the calling thread meanwhile nor the thread
// started takes the signals that end the program: those are the end watch's alone.
void WithoutEndSignals(const std::function<void()>& start);

// Keeps what the sound's libraries say of a missing device off stderr, by their own means (no
// descriptor is touched), from whichever thread opens the device; the program says the outcome.
void QuietSoundLibraries();

// A sleep on a connection (the display's) that another thread can end: until the connection has
// something to read, a time passes, or Wake is called. Made with a descriptor of its own for the
// wake-up; where that cannot be had it cannot wait (ready() is false).
class ConnectionWait {
 public:
  ConnectionWait();
  ~ConnectionWait();
  ConnectionWait(const ConnectionWait&) = delete;
  ConnectionWait& operator=(const ConnectionWait&) = delete;

  bool ready() const { return wake_ >= 0; }
  // Sleeps until the connection's descriptor has something to read (true), or the milliseconds
  // pass (-1: for ever; 0: one look) or Wake comes (false for both).
  bool Wait(int connection, int milliseconds);
  // Ends the sleep in progress, or the next one, at once; from any thread.
  void Wake();

 private:
  int wake_ = -1;
};

// Memory a server on this machine maps as well (the X server's shared images): readable and
// writable by this user alone, and gone once neither side maps it any more, however the program
// ends.
class SharedMemory {
 public:
  SharedMemory() = default;
  ~SharedMemory();
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;

  // Makes a block of this many bytes, mapped here; false when none can be had.
  bool Make(std::size_t bytes);
  // The name the server maps it by, and where it is mapped here.
  int id() const { return id_; }
  char* data() const { return data_; }
  // The server has mapped it (or never will): from now on it goes with the last mapping.
  void Release();

 private:
  int id_ = -1;
  char* data_ = nullptr;
};

// Whether another program keeps its game in this folder now, and which process it is (0 when it
// did not say). Asks without taking the folder from it.
bool KeptElsewhere(const std::string& folder, long& pid);

// The desktop's store of the kept game in this folder (made when missing; an empty name keeps
// nothing), saying once on stderr, after "who: ", when the game cannot be kept.
std::unique_ptr<JournalStore> OpenJournalStore(const std::string& folder, const char* who);

// Every ending of the window's program is prompt: a watch takes SIGTERM and SIGINT, asks the
// program to end, and ends the process itself when the program's own ending does not finish in
// time. It also gives up on a display that does not answer.
//
// The program's ending can wait on what it cannot hurry: a connection to a display that accepts
// it and says nothing, an X server that is stopped (the window's teardown waits for its
// replies), a sound driver that hangs. The watch does not wait on any of them.
//
// While the window opens the watch has no thread, only a timer whose signal ends the process at
// the deadline: once a process has a second thread, every read of a C stream takes a lock, and
// the display's libraries read their tables (the compose table of the input method, half a
// megabyte) a character at a time, which made the window's opening several milliseconds
// longer. From Running on, the watch is a thread of its own.

class EndWatch {
 public:
  // How long the program's own ending may take, from the signal or from the start of the
  // teardown, before the process ends without it.
  static constexpr std::chrono::milliseconds kEndGrace{250};
  // How long a display may take to answer the connection and give a window.
  static constexpr std::chrono::seconds kConnectTime{5};
  // The name of the watch's thread, which sleeps until a signal or a deadline comes.
  static constexpr const char* kThreadName = "end watch";

  EndWatch() = default;
  // Stops the watch (as Ended does).
  ~EndWatch();
  EndWatch(const EndWatch&) = delete;
  EndWatch& operator=(const EndWatch&) = delete;

  // Starts the watch: from here on it takes SIGTERM and SIGINT. It comes before any other thread
  // exists, on the thread that opens the window. False, with the reason, when it cannot start.
  bool Start(std::string& error);

  // The window is being opened on this display: unless it is open within kConnectTime, the
  // watch says "NAME: cannot open a window: the display DISPLAY did not answer within N s" and
  // ends the process with status 1.
  void Connecting(const std::string& display);
  // The program runs: a signal calls `ask_end` (on a thread of the watch's) to ask it to end.
  // The watch's thread starts here, and SIGTERM and SIGINT reach it alone from now on: they are
  // blocked in the calling thread and in every thread it starts later. False, with the reason,
  // when the thread cannot start.
  bool Running(std::function<void()> ask_end, std::string& error);
  // The program is ending with this status: unless Ended comes within kEndGrace, the process
  // ends with it.
  void Ending(int status);
  // The ending is done: the watch stops; a signal from now on is held until the process ends.
  void Ended();

 private:
  enum class Phase { kIdle, kConnecting, kRunning, kEnding, kEnded };
  using Clock = std::chrono::steady_clock;

  // The watch's policy, the same on every system (screen/units/end_watch.cpp).
  //
  // On the watch's thread: a signal asks the program to end; a passed deadline ends the process.
  void Watch();
  // The phase and its deadline, under the mutex; the system's side is told.
  void Set(Phase phase, Clock::time_point deadline);
  // On the watch's thread: a signal came.
  void Signalled();
  // Starts the asker where a signal came and the program runs.
  void AskIfRunning();

  // What each system supplies (screen/posix/, screen/windows/).
  //
  // Under the mutex, the phase or the deadline changed: the watch's thread is woken, and while
  // there is no thread the deadline is kept another way.
  void Changed();
  // Ended has joined the threads: what the watch holds goes.
  void Stopped();
  // Whether a signal came since the last call.
  static bool TakeSignal();
  // The watch's thread as it starts: its name, the signals it takes.
  static void WatchStarts();
  // Sleeps until the deadline, a signal or a Changed.
  static void SleepUntil(Clock::time_point deadline);
  // The program's end is late: once the prompt it showed last is on the disk (however long the
  // disk takes), the process ends with this status.
  [[noreturn]] static void EndLate(int status);
  // POSIX, without the thread: the timer set for the deadline and for what the phase does there.
  void ArmAlarm();

  std::mutex mutex_;
  Phase phase_ = Phase::kIdle;
  Clock::time_point deadline_ = Clock::time_point::max();
  int status_ = 0;               // the status of an end without the teardown
  std::string connect_message_;  // said when the display does not answer
  std::function<void()> ask_end_;
  bool signalled_ = false;  // a signal asked the program to end
  bool asking_ = false;     // the asker was started
  std::thread thread_;
  std::thread asker_;  // asks the program to end; it may wait on a display that does not answer
  // Held while the program is asked to end, so that its teardown never runs meanwhile.
  std::mutex ask_mutex_;
};

}  // namespace screen

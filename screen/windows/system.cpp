// What the window needs of Windows (screen/system.h): the program's name, stderr quieting
// through the C runtime's descriptors, the sound's thread as any other, an unchanged
// environment for SDL's start (Windows reads no compose table and starts no bus).
#include "screen/system.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include "screen/windows/text.h"

namespace screen {
namespace {

// Where stderr really goes while a QuietStderr is held (-1 while none is).
std::mutex g_saved_mutex;
std::atomic<int> g_saved{-1};

void WriteAll(int fd, const char* text, std::size_t size) {
  while (size > 0) {
    const int wrote = _write(fd, text, static_cast<unsigned>(size));
    if (wrote <= 0) return;  // nowhere to say it
    text += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
}

}  // namespace

// The program's file's name, without the folder and the .exe.
const char* ProgramName() {
  static const std::string name = [] {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
      const DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
      if (got == 0) return std::string("karometteran");
      if (got < path.size()) {
        path.resize(got);
        break;
      }
      path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    std::wstring file = slash == std::wstring::npos ? path : path.substr(slash + 1);
    if (file.size() > 4 && _wcsicmp(file.c_str() + file.size() - 4, L".exe") == 0)
      file.resize(file.size() - 4);
    return Utf8(file);
  }();
  return name.c_str();
}

QuietStderr::QuietStderr(int into) {
  std::fflush(stderr);
  std::lock_guard lock(g_saved_mutex);
  saved_ = _dup(2);
  const int null = into >= 0 ? _dup(into) : _open("NUL", _O_WRONLY);
  if (saved_ >= 0 && null >= 0) {
    g_saved = saved_;
    _dup2(null, 2);
  }
  if (null >= 0) _close(null);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  std::lock_guard lock(g_saved_mutex);
  _dup2(saved_, 2);
  g_saved = -1;
  _close(saved_);
}

void SayOnStderr(const std::string& text) {
  std::lock_guard lock(g_saved_mutex);
  const int saved = g_saved;
  WriteAll(saved >= 0 ? saved : 2, text.data(), text.size());
}

void SayOnStderrInSignal(const char* text, std::size_t size) {
  const int saved = g_saved;
  WriteAll(saved >= 0 ? saved : 2, text, size);
}

// What was said goes into a temporary file that goes when it is closed.
std::string FirstLineOnStderr(const std::function<void()>& run) {
  wchar_t folder[MAX_PATH + 1], name[MAX_PATH + 1];
  int said = -1;
  if (GetTempPathW(MAX_PATH + 1, folder) != 0 && GetTempFileNameW(folder, L"kar", 0, name) != 0) {
    const HANDLE file = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) said = _open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
    if (said < 0 && file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
  {
    QuietStderr quiet(said);
    run();
  }
  std::string line;
  if (said >= 0) {
    char text[512];
    _lseek(said, 0, SEEK_SET);
    const int got = _read(said, text, sizeof text - 1);
    _close(said);
    if (got > 0) line.assign(text, static_cast<std::size_t>(got));
    line = line.substr(0, line.find('\n'));
  }
  return line;
}

// Windows gives a program thousands of handles: a window never lacks them.
bool DescriptorsLeft(int) {
  return true;
}

std::string TooFewDescriptors() {
  return "too many files open";
}

LeanVideoStart::LeanVideoStart() = default;
LeanVideoStart::~LeanVideoStart() = default;

// No signal ends a Windows program: the console's control events come on a thread of their own.
void WithoutEndSignals(const std::function<void()>& start) {
  start();
}

// Windows' sound drivers say nothing on stderr.
void QuietSoundLibraries() {}

}  // namespace screen

// What the window needs of Windows (screen/system.h): the program's name, stderr quieting
// through the C runtime's descriptors, the sound's thread as any other, an unchanged
// environment for SDL's start (Windows reads no compose table and starts no bus).
#include "screen/system.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "screen/units/descriptor.h"
#include "screen/windows/text.h"

namespace screen {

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

// Windows gives a program thousands of handles: a window never lacks them.
bool DescriptorsLeft(int) {
  return true;
}

std::string TooFewDescriptors() {
  return "too many files open";
}

bool KeysComeStraight() {
  return false;  // no X server's keyboard is read here
}

LeanVideoStart::LeanVideoStart() = default;
LeanVideoStart::~LeanVideoStart() = default;

// No signal ends a Windows program: the console's control events come on a thread of their own.
void WithoutEndSignals(const std::function<void()>& start) {
  start();
}

// Windows' sound drivers say nothing on stderr.
void QuietSoundLibraries() {}

// Windows has no X server to wait on or to share pixels with: SDL waits and presents there.
ConnectionWait::ConnectionWait() = default;
ConnectionWait::~ConnectionWait() = default;
bool ConnectionWait::Wait(int, int) {
  return false;
}
void ConnectionWait::Wake() {}

SharedMemory::~SharedMemory() = default;
bool SharedMemory::Make(std::size_t) {
  return false;
}
void SharedMemory::Release() {}

}  // namespace screen

// The descriptors the stderr quieting uses (screen/units/descriptor.h), the C runtime's: nowhere
// is NUL, the scratch file a temporary one that goes when it is closed.
namespace screen::descriptor {

int Copy(int fd) {
  return _dup(fd);
}

int Nowhere() {
  return _open("NUL", _O_WRONLY);
}

void PointAt(int from, int to) {
  _dup2(from, to);
}

void Close(int fd) {
  _close(fd);
}

long Write(int fd, const char* text, std::size_t size) {
  return _write(fd, text, static_cast<unsigned>(size));
}

int Scratch() {
  wchar_t folder[MAX_PATH + 1], name[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"kar", 0, name) == 0)
    return -1;
  const HANDLE file = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
  if (fd < 0) CloseHandle(file);
  return fd;
}

long ReadFromStart(int fd, char* text, std::size_t size) {
  if (_lseek(fd, 0, SEEK_SET) != 0) return -1;
  return _read(fd, text, static_cast<unsigned>(size));
}

}  // namespace screen::descriptor

// The standard streams of a Windows program with a window (no console of its own): where it
// was started with them going somewhere (a file, a pipe), they stay there; where it was started
// from a console, the ones going nowhere write on that console, so that --help, --version and
// the program's one-line messages are seen there.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "screen/startup.h"

namespace screen {
namespace {

bool Goes(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

UINT g_console_code_page = 0;

void RestoreCodePage() {
  if (g_console_code_page != 0) SetConsoleOutputCP(g_console_code_page);
}

}  // namespace

void OpenStandardStreams() {
  const bool out = Goes(STD_OUTPUT_HANDLE), err = Goes(STD_ERROR_HANDLE);
  if ((!out || !err) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    // The console shows the program's UTF-8 as it is, until the program ends.
    g_console_code_page = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
    std::atexit(RestoreCodePage);
    if (!out) std::freopen("CONOUT$", "w", stdout);
    if (!err) std::freopen("CONOUT$", "w", stderr);
  }
  // Written as they are: no line ends turned into two characters.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace screen

// The entry of the Windows program, which has a window and no console of its own: the command
// line, as Windows gives it (UTF-16), to the program's main as UTF-8.
#include <windows.h>

#include <string>
#include <vector>

#include "screen/windows/text.h"

int main(int argc, char** argv);

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 0; wide != nullptr && i < count; ++i)
    arguments.push_back(screen::Utf8(wide[i]));
  if (wide != nullptr) LocalFree(wide);
  if (arguments.empty()) arguments.emplace_back("karometteran");
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  return main(static_cast<int>(arguments.size()), argv.data());
}

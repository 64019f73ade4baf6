#include "screen/units/status.h"

namespace screen {

std::string StatusText(const RuntimeStatus& status) {
  std::string text;
  auto add = [&text](const char* part) {
    if (!text.empty()) text += " · ";
    text += part;
  };
  if (!status.program.empty()) add(status.program.c_str());
  if (status.not_kept) add("保存されません not kept: the game is open in another window");
  return text;
}

std::string WindowTitle(const std::string& name, const RuntimeStatus& status) {
  const std::string text = StatusText(status);
  return text.empty() ? name : name + " — " + text;
}

}  // namespace screen

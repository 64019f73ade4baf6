// The page's file layer: it has none. The game is kept in the browser's storage and the window's
// settings not at all, so every file is missing and none can be written.
#include "screen/files.h"

namespace screen {

bool ReadFileStart(const std::string&, std::size_t, std::string&) {
  return false;
}

bool ReplaceFile(const std::string&, const std::string&) {
  return false;
}

}  // namespace screen

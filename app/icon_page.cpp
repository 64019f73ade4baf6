// The icon on the page: the page's icons are files the desktop's icon tool drew at build time
// (web/CMakeLists.txt), and a browser tab shows those; the program draws none, and the page
// leaves the drawing (icon.cpp) out of what it downloads.
#include "app/icon.h"

namespace app {

std::vector<std::uint32_t> IconPixels(int /*size*/) {
  return {};
}

}  // namespace app

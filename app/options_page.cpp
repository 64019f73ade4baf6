// The command line on the page: a browser gives the program none, so there is nothing to read,
// no usage to show and no complaint to make; the window's start is the page's own. Only the
// desktop id is the program's everywhere. (The desktop's reading is options.cpp; the page
// leaves it, and its texts, out of what it downloads.)
#include "app/options.h"
#include "app/version.h"

namespace app {

ParsedOptions ParseOptions(const std::vector<std::string>& /*args*/) {
  return ParsedOptions{};
}

std::string Usage() {
  return {};
}

std::string Complaint(const std::string& /*error*/) {
  return {};
}

std::string VersionText() {
  return {};
}

const char* DesktopId() {
  return KAROMETTERAN_DESKTOP_ID;
}

}  // namespace app

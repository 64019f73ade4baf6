/*
 * Reads the command line in one pass from left to right and makes the texts the program prints
 * about it. ParseOptions gathers settings as it goes, but help, version and the first bad argument
 * each return at once, so nothing after them is looked at. Helpers build the one-line error that
 * Complaint later wraps for stderr. Usage looks up the file places when it is called, so the help
 * shows the paths of the user who asks.
 */
#include "app/options.h"

#include "app/places.h"
#include "app/version.h"
#include "screen/quoted.h"

namespace app {

namespace {

// A whole number from kMinScale to kMaxScale, written in decimal digits only.
bool ReadScale(const std::string& text, int& scale) {
  if (text.empty()) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    // The check after this step keeps the value small, so a long text cannot overflow: "999" gives
    // 9, then 99, and stops there.
    value = value * 10 + (c - '0');
    if (value > kMaxScale) return false;  // leading zeros add nothing, any count of them
  }
  // The lower bound matters here: "0" or "000" passes the loop. The caller's scale is written only
  // after every check.
  if (value < kMinScale || value > kMaxScale) return false;
  scale = value;
  return true;
}

// One file's line of the usage: where it lives, or why it lives nowhere.
std::string Place(const std::string& file, bool state) {
  if (file.empty()) return "  (nowhere: " + NoFolder(state) + ")\n";
  return "  " + file + "\n";
}

std::string Unexpected(const std::string& arg) {
  return "unexpected argument " + screen::Quoted(arg) +
         ": the game takes no input from the command line";
}

// Starts from a fresh result, so settings read before the bad argument are dropped.
ParsedOptions Bad(std::string error) {
  ParsedOptions parsed;
  parsed.command = ParsedOptions::kBad;
  parsed.error = std::move(error);
  return parsed;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  bool options = true;  // until a "--": after it every argument is an argument
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A "--" at the end is accepted, but anything after it is refused, even "--help" or a second
    // "--".
    if (!options) return Bad(Unexpected(arg));
    if (arg == "--") {
      options = false;
      continue;
    }
    // --name=value is the same as --name value.
    const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    // Without an equals sign the position is npos and the name is the whole argument; "--scale=3"
    // gives "--scale". A single-dash "-h=1" is not split and ends as an unknown option.
    const std::string name = arg.substr(0, equals);
    const bool has_value = equals != std::string::npos;

    if (name == "--scale") {
      std::string value;
      if (has_value) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        // The next argument is taken whatever it looks like, and is not read again as an option:
        // "--scale --mute" complains that "--mute" is no scale.
        value = args[++i];
      } else {
        return Bad("option '--scale' needs a number");
      }
      if (!ReadScale(value, parsed.settings.scale)) {
        return Bad(screen::Quoted(value) + " is no scale for '--scale': a whole number from " +
                   std::to_string(kMinScale) + " to " + std::to_string(kMaxScale));
      }
      continue;
    }
    const bool flag = name == "--help" || name == "--version" || name == "--fullscreen" ||
                      name == "--mute" || name == "--integer" || name == "--new";
    // Must come before the comparisons below, which see only the name: "--mute=no" would otherwise
    // switch the sound off.
    if (flag && has_value) return Bad("option " + screen::Quoted(name) + " takes no value");
    if (name == "--help" || arg == "-h") {
      parsed.command = ParsedOptions::kHelp;
      return parsed;
    }
    if (name == "--version") {
      parsed.command = ParsedOptions::kVersion;
      return parsed;
    }
    if (name == "--fullscreen") {
      parsed.settings.fullscreen = true;
    } else if (name == "--mute") {
      parsed.settings.mute = true;
    } else if (name == "--integer") {
      parsed.settings.integer = true;
    } else if (name == "--new") {
      // A lone "-" or an empty argument is no option, and falls through to the unexpected ones.
      parsed.settings.fresh = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Bad("unknown option " + screen::Quoted(arg));
    } else {
      return Bad(Unexpected(arg));
    }
  }
  return parsed;
}

std::string Usage() {
  return "Usage: karometteran [OPTION]...\n"
         "Plays カロメッテラン, the disk-moving puzzle, in a window.\n"
         "\n"
         "  --fullscreen  start in full screen (F11 switches back)\n"
         "  --scale N     start the window at N times 640 by 400 pixels (N from " +
         std::to_string(kMinScale) + " to " + std::to_string(kMaxScale) +
         ")\n"
         "  --integer     scale the picture by whole multiples only, centred on black (F10\n"
         "                switches)\n"
         "  --mute        start with the beeps silent, for this run only (F9 switches the\n"
         "                sound, and is remembered)\n"
         "  --new         begin a new game: the one kept from the last run is replaced at the\n"
         "                first prompt\n"
         "  -h, --help    show this help and exit\n"
         "  --version     show the version and exit\n"
         "\n"
         "A game that ends in any way but command 9 comes back at the next start where it was\n"
         "left; the window starts as it was last left. Files:\n" +
         Place(JournalFile(), true) + "                the game, kept at every prompt\n" +
         Place(SettingsFile(), false) +
         "                the window's size, full screen, whole multiples, the sound (F9) and\n"
         "                the beep's flash (F8), as last left\n"
         "\n"
         "F1 in the window shows how to play; every key is in the manual page karometteran(6).\n";
}

// The error comes without the program's name or a newline; both are added here.
std::string Complaint(const std::string& error) {
  return "karometteran: " + error + "\nTry 'karometteran --help' for more information.\n";
}

std::string VersionText() {
  // The literals are joined when compiled, so the macro has to be a string literal.
  return "karometteran " KAROMETTERAN_VERSION "\n";
}

const char* DesktopId() {
  return KAROMETTERAN_DESKTOP_ID;
}

}  // namespace app

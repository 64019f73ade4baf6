// The command line: what each argument list starts, and the one-line complaint for a bad one.
#include "app/options.h"

#include <gtest/gtest.h>

namespace {

using app::ParsedOptions;

struct Case {
  std::vector<std::string> args;
  ParsedOptions::Command command;
  bool fullscreen = false;
  int scale = 0;
  bool mute = false;
  std::string error = "";  // the whole complaint, for kBad
  // Stands after error, so a row that sets it must write out an empty error first, as the
  // --integer row does.
  bool integer = false;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing row with it instead of
// raw bytes. The brackets make empty arguments and stray spaces visible: "--scale" and " 2" print
// as args: [--scale] [ 2].
std::ostream& operator<<(std::ostream& out, const Case& c) {
  out << "args:";
  for (const std::string& arg : c.args)
    out << " [" << arg << "]";
  return out;
}

class Arguments : public ::testing::TestWithParam<Case> {};

TEST_P(Arguments, GiveTheirCommandAndSettings) {
  const Case& c = GetParam();
  const ParsedOptions parsed = app::ParseOptions(c.args);
  EXPECT_EQ(parsed.command, c.command);
  if (c.command == ParsedOptions::kBad) {
    EXPECT_EQ(parsed.error, c.error);
    return;
  }
  EXPECT_TRUE(parsed.error.empty());
  if (c.command != ParsedOptions::kRun) return;
  EXPECT_EQ(parsed.settings.fullscreen, c.fullscreen);
  EXPECT_EQ(parsed.settings.scale, c.scale);
  EXPECT_EQ(parsed.settings.mute, c.mute);
  EXPECT_EQ(parsed.settings.integer, c.integer);
}

// The ends of the complaints about a scale and about an argument.
const std::string kNoScale = " is no scale for '--scale': a whole number from 1 to 16";
const std::string kNoInput = ": the game takes no input from the command line";

constexpr auto kRun = ParsedOptions::kRun;
constexpr auto kHelp = ParsedOptions::kHelp;
constexpr auto kVersion = ParsedOptions::kVersion;
constexpr auto kBad = ParsedOptions::kBad;

INSTANTIATE_TEST_SUITE_P(
    Options, Arguments,
    ::testing::Values(
        // Nothing asked: the window and sound start as they always have.
        Case{{}, kRun}, Case{{"--fullscreen"}, kRun, true}, Case{{"--mute"}, kRun, false, 0, true},
        Case{{"--scale", "1"}, kRun, false, 1}, Case{{"--scale=16"}, kRun, false, 16},
        Case{{"--scale", "03"}, kRun, false, 3},
        // Any count of leading zeros reads alike.
        Case{{"--scale", "016"}, kRun, false, 16}, Case{{"--scale", "0016"}, kRun, false, 16},
        Case{{"--scale", "000000000000000000002"}, kRun, false, 2},
        Case{{"--mute", "--scale", "2", "--fullscreen"}, kRun, true, 2, true},
        Case{{"--scale", "2", "--scale", "5"}, kRun, false, 5},
        Case{{"--integer", "--fullscreen"}, kRun, true, 0, false, "", true},
        // --help and --version act where they stand; what follows is not read.
        Case{{"--help"}, kHelp}, Case{{"--version"}, kVersion},
        Case{{"--mute", "--help", "--nonsense"}, kHelp}, Case{{"--version", "extra"}, kVersion},
        Case{{"--nonsense", "--help"}, kBad, false, 0, false, "unknown option '--nonsense'"},
        // Bad values for the scale.
        Case{{"--scale"}, kBad, false, 0, false, "option '--scale' needs a number"},
        Case{{"--scale", "0"}, kBad, false, 0, false, "'0'" + kNoScale},
        Case{{"--scale", "17"}, kBad, false, 0, false, "'17'" + kNoScale},
        Case{{"--scale", "-2"}, kBad, false, 0, false, "'-2'" + kNoScale},
        Case{{"--scale", "2x"}, kBad, false, 0, false, "'2x'" + kNoScale},
        Case{{"--scale", " 2"}, kBad, false, 0, false, "' 2'" + kNoScale},
        Case{{"--scale", "1.5"}, kBad, false, 0, false, "'1.5'" + kNoScale},
        Case{{"--scale="}, kBad, false, 0, false, "''" + kNoScale},
        Case{{"--scale", "99999999999999999999"},
             kBad,
             false,
             0,
             false,
             "'99999999999999999999'" + kNoScale},
        Case{{"--scale", "--mute"}, kBad, false, 0, false, "'--mute'" + kNoScale},
        // Options that take no value, options that do not exist, and the game's own input.
        Case{{"--mute=yes"}, kBad, false, 0, false, "option '--mute' takes no value"},
        Case{{"--integer=1"}, kBad, false, 0, false, "option '--integer' takes no value"},
        Case{{"--help=me"}, kBad, false, 0, false, "option '--help' takes no value"},
        Case{{"-h"}, kHelp}, Case{{"--mute", "-h", "3"}, kHelp},
        Case{{"-x"}, kBad, false, 0, false, "unknown option '-x'"},
        Case{{"--full"}, kBad, false, 0, false, "unknown option '--full'"},
        Case{{"--FULLSCREEN"}, kBad, false, 0, false, "unknown option '--FULLSCREEN'"},
        Case{{"3"}, kBad, false, 0, false, "unexpected argument '3'" + kNoInput},
        Case{{"--mute", "-"}, kBad, false, 0, false, "unexpected argument '-'" + kNoInput},
        Case{{""}, kBad, false, 0, false, "unexpected argument ''" + kNoInput},
        // After "--" nothing is an option, and the game takes no argument.
        Case{{"--mute", "--"}, kRun, false, 0, true},
        Case{{"--", "--help"}, kBad, false, 0, false, "unexpected argument '--help'" + kNoInput},
        Case{{"--", "extra"}, kBad, false, 0, false, "unexpected argument 'extra'" + kNoInput},
        // A complaint stays on one line, whatever the argument holds.
        Case{{"a\nb"}, kBad, false, 0, false, "unexpected argument 'a\\nb'" + kNoInput},
        Case{{"--x\t\x1b\\"}, kBad, false, 0, false, "unknown option '--x\\t\\x1b\\\\'"},
        Case{{"--scale", "1\r"}, kBad, false, 0, false, "'1\\r'" + kNoScale},
        Case{{"--scale", "0000"}, kBad, false, 0, false, "'0000'" + kNoScale}));

// What stderr gets for a bad command line: the complaint, then where the usage is, two lines.
TEST(Usage, ABadCommandLineGetsItsComplaintAndWhereToLook) {
  EXPECT_EQ(app::Complaint(app::ParseOptions({"extra"}).error),
            "karometteran: unexpected argument 'extra': the game takes no input from the "
            "command line\n"
            "Try 'karometteran --help' for more information.\n");
}

TEST(Usage, NamesEveryOptionAndTheVersionItsNumber) {
  const std::string usage = app::Usage();
  for (const char* option : {"--fullscreen", "--scale N", "--mute", "-h, --help", "--version"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  EXPECT_EQ(usage.back(), '\n');
  const std::string version = app::VersionText();
  EXPECT_EQ(version.rfind("karometteran ", 0), 0u) << version;
  EXPECT_NE(version.find_first_of("0123456789"), std::string::npos) << version;
}

}  // namespace

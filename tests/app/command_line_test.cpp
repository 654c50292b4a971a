// How the command line is read: the program's options, Qt's options with
// their values, and what is refused.
#include "command_line.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "build_config.h"

namespace bmi::app {
namespace {

using Action = CommandLine::Action;

struct Case {
  const char* what;
  std::vector<const char*> arguments;
  Action action;
  std::string problem = {};
  bool choosesDisplay = false;
};

class ReadCommandLineTest : public testing::TestWithParam<Case> {};

TEST_P(ReadCommandLineTest, ReadsAsQtAndTheProgramDo) {
  const Case& c = GetParam();
  const CommandLine read = ReadCommandLine(c.arguments);
  EXPECT_EQ(read.action, c.action);
  EXPECT_EQ(read.problem, c.problem);
  EXPECT_EQ(read.choosesDisplay, c.choosesDisplay);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadCommandLineTest,
    testing::Values(
        Case{"nothing", {}, Action::Run},
        Case{"help", {"--help"}, Action::Help},
        Case{"short help", {"-h"}, Action::Help},
        Case{"version", {"--version"}, Action::Version},
        Case{"short version", {"-v"}, Action::Version},
        // The program's options answer wherever they stand among Qt's.
        Case{"help after a Qt option", {"-style", "Fusion", "--help"}, Action::Help},
        Case{"version after a flag of Qt's", {"-reverse", "-v"}, Action::Version},
        // A value is not an option, even when it looks like one.
        Case{"a value like an option", {"-qwindowtitle", "--version"}, Action::Run},
        Case{"platform", {"-platform", "offscreen"}, Action::Run, {}, true},
        Case{"platform with two dashes", {"--platform", "xcb"}, Action::Run, {}, true},
        Case{"display", {"-display", ":1"}, Action::Run, {}, true},
        // A display chosen stays chosen whatever of Qt's follows it.
        Case{"platform, then a flag of Qt's",
             {"-platform", "offscreen", "-reverse"},
             Action::Run,
             {},
             true},
        Case{"a flag of Qt's, then platform",
             {"-reverse", "-platform", "offscreen"},
             Action::Run,
             {},
             true},
        Case{"display, then another of Qt's options",
             {"-display", ":1", "-style", "Fusion"},
             Action::Run,
             {},
             true},
        Case{"style", {"-style", "Fusion"}, Action::Run},
        Case{"style with an equals sign", {"-style=Fusion"}, Action::Run},
        Case{"stylesheet with two dashes and an equals sign",
             {"--stylesheet=look.qss"},
             Action::Run},
        Case{"several of Qt's", {"-reverse", "-name", "calc", "-nograb"}, Action::Run},
        Case{"unknown option", {"--colour"}, Action::Refuse, "unknown option '--colour'"},
        Case{"unknown short option", {"-x"}, Action::Refuse, "unknown option '-x'"},
        Case{"unknown after Qt's",
             {"-platform", "xcb", "--verbose"},
             Action::Refuse,
             "unknown option '--verbose'"},
        // Qt reads "=" only for some of its options.
        Case{"platform with an equals sign",
             {"-platform=xcb"},
             Action::Refuse,
             "unknown option '-platform=xcb'"},
        Case{"help with a value", {"--help=all"}, Action::Refuse, "unknown option '--help=all'"},
        Case{"value missing",
             {"-reverse", "-platform"},
             Action::Refuse,
             "option '-platform' needs a value"},
        Case{"an argument", {"175"}, Action::Refuse, "unexpected argument '175'"},
        Case{"a lone dash", {"-"}, Action::Refuse, "unexpected argument '-'"},
        Case{"an empty argument", {""}, Action::Refuse, "unexpected argument ''"}),
    [](const testing::TestParamInfo<Case>& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(CommandLineTextsTest, VersionIsTheProgramsNameAndVersionOnOneLine) {
  EXPECT_EQ(VersionText(), std::string(config::ProgramName) + " " + config::Version + "\n");
}

TEST(CommandLineTextsTest, HelpNamesEveryOptionAndWhereToReportBugs) {
  const std::string help = HelpText();
  EXPECT_EQ(help.rfind(std::string("Usage: ") + config::ProgramName + " [OPTION]...\n", 0), 0u);
  for (const char* option : {"-h, --help", "-v, --version", "-platform NAME"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  EXPECT_NE(help.find(config::MakerContactAddress), std::string::npos);
  EXPECT_EQ(help.back(), '\n');
}

}  // namespace
}  // namespace bmi::app

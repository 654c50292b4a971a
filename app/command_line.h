// What the command line asks of the program. It is read before Qt starts,
// so that --help and --version answer, and a mistyped option is refused,
// with or without a display and without opening a window.
#ifndef BMI_APP_COMMAND_LINE_H
#define BMI_APP_COMMAND_LINE_H

#include <span>
#include <string>
#include <string_view>

namespace bmi::app {

struct CommandLine {
  enum class Action { Run, Help, Version, Refuse };
  Action action = Action::Run;
  // For Refuse: what is wrong, naming the argument.
  std::string problem;
  // Whether Qt is told on the command line where to show the window
  // (-platform, -display), as it can be by the environment.
  bool choosesDisplay = false;
};

// Reads the arguments that follow the program's name, in order: the
// program's own options (-h or --help, -v or --version), which end the
// reading; Qt's options, with their values as Qt reads them (-platform
// NAME, -style NAME or -style=NAME, with one leading dash or two), which
// are left to Qt; and anything else, which is refused.
//   {}                          -> Run
//   {"--version"}               -> Version
//   {"-platform", "offscreen"}  -> Run, choosesDisplay
//   {"--style=Fusion", "-h"}    -> Help
//   {"--colour"}                -> Refuse, "unknown option '--colour'"
//   {"-platform"}               -> Refuse, "option '-platform' needs a value"
//   {"175"}                     -> Refuse, "unexpected argument '175'"
CommandLine ReadCommandLine(std::span<const char* const> arguments);

// One of the options Qt's application objects take out of the command line
// before the program sees it, as Qt spells it (one dash): whether a value
// follows it, as the next argument, and whether it chooses where the window
// shows.
struct QtOption {
  std::string_view name;
  bool takesValue;
  bool choosesDisplay = false;
  // Whether Qt also reads "-name=value".
  bool takesEquals = false;
};
std::span<const QtOption> QtOptions();

// What --help and --version print.
std::string HelpText();
std::string VersionText();

}  // namespace bmi::app

#endif  // BMI_APP_COMMAND_LINE_H

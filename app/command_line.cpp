/*
 * Sorts the arguments in one pass, against a fixed table of Qt's options, into a request to run,
 * to answer or to refuse. The reader looks each option up by its one-dash name and steps over a
 * value given separately. The first help, version or faulty argument settles the outcome, whatever
 * follows it. Nothing here prints or exits: the caller acts on the returned action, and the text
 * functions only build strings.
 */
#include "command_line.h"

#include <array>
#include <string_view>

#include "build_config.h"

namespace bmi::app {

namespace {

// QCoreApplication's, QGuiApplication's, QApplication's and the X11
// platform's, the same in Qt 6.4 and 6.8.
constexpr std::array kQtOptions = {
    QtOption{"-platform", true, true},
    QtOption{"-platformpluginpath", true},
    QtOption{"-platformtheme", true},
    QtOption{"-plugin", true},
    QtOption{"-qwindowgeometry", true},
    QtOption{"-qwindowtitle", true},
    QtOption{"-qwindowicon", true},
    QtOption{"-geometry", true},
    QtOption{"-title", true},
    QtOption{"-icon", true},
    QtOption{"-session", true},
    QtOption{"-style", true, false, true},
    QtOption{"-stylesheet", true, false, true},
    QtOption{"-qmljsdebugger", true, false, true},
    QtOption{"-display", true, true},
    QtOption{"-name", true},
    QtOption{"-visual", true},
    QtOption{"-reverse", false},
    QtOption{"-testability", false},
    QtOption{"-widgetcount", false},
    QtOption{"-nograb", false},
    QtOption{"-dograb", false},
    QtOption{"-qdevel", false},
    QtOption{"-qdebug", false},
};

// Qt's option spelt `spelt` ("-style" or "-style=Fusion"), or null.
const QtOption* FindQtOption(std::string_view spelt) {
  // Without an '=', find gives npos and substr(0, npos) keeps the whole text as the name.
  const auto equals = spelt.find('=');
  const std::string_view name = spelt.substr(0, equals);
  for (const QtOption& option : kQtOptions) {
    // The '=' form matches only where the table allows it: "-style=Fusion" is found, but
    // "-platform=xcb" gives null and is refused as unknown.
    if (option.name == name && (equals == std::string_view::npos || option.takesEquals)) {
      return &option;
    }
  }
  return nullptr;
}

CommandLine Refuse(std::string problem) {
  return {CommandLine::Action::Refuse, std::move(problem), false};
}

}  // namespace

std::span<const QtOption> QtOptions() {
  return kQtOptions;
}

CommandLine ReadCommandLine(std::span<const char* const> arguments) {
  CommandLine read;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "-h" || argument == "--help") return {CommandLine::Action::Help, {}, false};
    if (argument == "-v" || argument == "--version") {
      return {CommandLine::Action::Version, {}, false};
    }
    // The size is tested first so that argument[0] is not read from an empty string. A lone "-" is
    // refused here too, while "--" goes on and is refused as an unknown option.
    if (argument.size() < 2 || argument[0] != '-') {
      return Refuse("unexpected argument '" + std::string(argument) + "'");
    }
    // Qt reads "--name" as "-name".
    const std::string_view name = argument.starts_with("--") ? argument.substr(1) : argument;
    const QtOption* option = FindQtOption(name);
    if (option == nullptr) return Refuse("unknown option '" + std::string(argument) + "'");
    if (option->takesValue && name.find('=') == std::string_view::npos) {
      if (i + 1 == arguments.size()) {
        return Refuse("option '" + std::string(argument) + "' needs a value");
      }
      // The value is skipped unread, so in {"-title", "-h"} the -h is a title and no request for
      // help.
      ++i;
    }
    // Once set it stays set: a later -reverse does not clear what -platform chose.
    read.choosesDisplay = read.choosesDisplay || option->choosesDisplay;
  }
  return read;
}

std::string HelpText() {
  const std::string program = config::ProgramName;
  return "Usage: " + program +
         " [OPTION]...\n"
         "Works out the body mass index and the weight status from a height and a\n"
         "weight, in one window.\n"
         "\n"
         "  -h, --help       print this help and exit\n"
         "  -v, --version    print the version and exit\n"
         "\n"
         "Qt's own options are understood too, for example -platform NAME (xcb,\n"
         "wayland), -style NAME and -reverse.\n"
         "\n"
         "Report bugs to <" +
         config::MakerContactAddress + ">.\n";
}

std::string VersionText() {
  return std::string(config::ProgramName) + ' ' + config::Version + '\n';
}

}  // namespace bmi::app

#include "start_failure.h"

#include <dlfcn.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bmi::app {

namespace {

// An environment variable's value for a message; an empty one counts as unset.
QString OrNone(const char* name) {
  const QString value = qEnvironmentVariable(name);
  return value.isEmpty() ? QStringLiteral("(not set)") : value;
}

// While the application object opens the display, Qt's messages wait here.
// Qt tries each platform it may use (Wayland, then X11) and, when none of
// them starts, ends the process with abort() and a page about reinstalling.
// Instead the program says in one line of its own what failed and exits
// with status 1: a display that is named but not there is no installation
// fault, and a plugin that cannot be loaded has a reason worth reading.
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};
std::vector<HeldMessage> heldMessages;
// The message handler that was installed before the guard, and is again after it.
QtMessageHandler handlerBefore = nullptr;

// The context a held message is passed on or formatted with: its category,
// or none, as Qt gave it. A message that came without one (qErrnoWarning's,
// such as the Wayland plugin's "Failed to create wl_display") keeps none: an
// empty name would read ": " before its text.
QMessageLogContext ContextOf(const HeldMessage& message) {
  return {nullptr, 0, nullptr, message.category.isNull() ? nullptr : message.category.constData()};
}

// A platform Qt gave up on, from the line Qt's platform loader writes then:
//   Could not find the Qt platform plugin "NAME" in "FOLDER"
//   Could not load the Qt platform plugin "NAME" in "FOLDER" even though it was found.
// The second also follows a plugin that loaded but could not start.
struct FailedPlatform {
  QString name;
  bool found;
};

std::vector<FailedPlatform> FailedPlatforms() {
  std::vector<FailedPlatform> failed;
  for (const HeldMessage& message : heldMessages) {
    if (message.category != "qt.qpa.plugin") continue;
    const bool found = message.text.startsWith(u"Could not load the Qt platform plugin \"");
    if (!found && !message.text.startsWith(u"Could not find the Qt platform plugin \"")) continue;
    const qsizetype open = message.text.indexOf(u'"');
    const qsizetype close = message.text.indexOf(u'"', open + 1);
    failed.push_back({message.text.mid(open + 1, close - open - 1), found});
  }
  return failed;
}

// The platform plugins' files, in the order Qt's loader takes them: the
// "platforms" folder of each library path, then QT_QPA_PLATFORM_PLUGIN_PATH;
// for each name the first plugin that has it wins.
struct PlatformPlugin {
  QString file;
  QStringList names;
};

std::vector<PlatformPlugin> PlatformPlugins() {
  QStringList folders;
  for (const QString& path : QCoreApplication::libraryPaths()) {
    folders << path + QStringLiteral("/platforms");
  }
  if (const QString extra = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !extra.isEmpty()) {
    folders << extra;
  }
  std::vector<PlatformPlugin> plugins;
  for (const QString& folder : folders) {
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
      // Reads the plugin's description from the file, without loading it.
      const QJsonObject meta = QPluginLoader(file.absoluteFilePath()).metaData();
      if (meta.value(QStringLiteral("IID")).toString() !=
          u"org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3") {
        continue;
      }
      PlatformPlugin plugin{file.absoluteFilePath(), {}};
      const QJsonArray keys =
          meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
      for (const auto& key : keys) plugin.names << key.toString().toLower();
      plugins.push_back(plugin);
    }
  }
  return plugins;
}

// Why the dynamic loader refuses the plugin file, for example a library it
// needs that is not installed; empty when it loads (or Qt has it loaded).
QString LoadError(const QString& file) {
  // Not through QPluginLoader: it shares Qt's record of the failed attempt,
  // which keeps no reason.
  if (dlopen(QFile::encodeName(file).constData(), RTLD_LAZY) != nullptr) return {};
  return QString::fromLocal8Bit(dlerror());
}

bool IsDisplayPlatform(const QString& name) {
  return name == u"xcb" || name.startsWith(u"wayland");
}

// What failed, in the program's own words; empty when every platform Qt
// tried is a display platform whose plugin loaded and then could not open
// its display.
QString FailureCause(const std::vector<FailedPlatform>& failed) {
  if (failed.empty()) return QStringLiteral("Qt could not set up its platform (see above)");
  const std::vector<PlatformPlugin> plugins = PlatformPlugins();
  for (const FailedPlatform& platform : failed) {
    const QString name = platform.name.toLower();
    const PlatformPlugin* plugin = nullptr;
    for (const PlatformPlugin& candidate : plugins) {
      if (candidate.names.contains(name)) {
        plugin = &candidate;
        break;
      }
    }
    if (!platform.found || plugin == nullptr) {
      QStringList installed;
      for (const PlatformPlugin& candidate : plugins) installed << candidate.names;
      installed.sort();
      installed.removeDuplicates();
      return QStringLiteral("there is no Qt platform plugin \"%1\" (installed: %2)")
          .arg(platform.name,
               installed.isEmpty() ? QStringLiteral("none") : installed.join(QStringLiteral(", ")));
    }
    if (const QString error = LoadError(plugin->file); !error.isEmpty()) {
      return QStringLiteral("Qt's platform plugin \"%1\" (%2) could not be loaded: %3")
          .arg(platform.name, plugin->file, error);
    }
    if (!IsDisplayPlatform(name)) {
      return QStringLiteral("Qt's platform plugin \"%1\" could not start").arg(platform.name);
    }
  }
  return {};
}

[[noreturn]] void Fail(const QString& cause) {
  std::fprintf(stderr, "bmicalc: could not start: %s.\n", qUtf8Printable(cause));
  std::fflush(stderr);
  // Nothing was created that needs tearing down, and Qt is half set up.
  std::_Exit(EXIT_FAILURE);
}

void HoldWhileConnecting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    heldMessages.push_back({type, QByteArray(context.category), text});
    return;
  }
  const std::vector<FailedPlatform> failed = FailedPlatforms();
  const QString cause = FailureCause(failed);
  if (cause.isEmpty()) {
    std::fprintf(stderr,
                 "bmicalc: no graphical display could be opened (WAYLAND_DISPLAY %s, DISPLAY %s); "
                 "start it from a desktop session.\n",
                 qUtf8Printable(OrNone("WAYLAND_DISPLAY")), qUtf8Printable(OrNone("DISPLAY")));
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
  }
  // What Qt said on the way, each message once (Qt repeats some for every
  // platform it tries); its closing advice to reinstall is left out when the
  // program's own line says what failed.
  QSet<QString> printed;
  for (const HeldMessage& message : heldMessages) {
    const QString line = qFormatLogMessage(message.type, ContextOf(message), message.text);
    if (printed.contains(line)) continue;
    printed.insert(line);
    std::fprintf(stderr, "%s\n", qUtf8Printable(line));
  }
  // Without a platform line from Qt, its fatal message is the one that says
  // what went wrong.
  if (failed.empty()) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, text)));
  }
  Fail(cause);
}

}  // namespace

DisplayConnectionGuard::DisplayConnectionGuard() {
  handlerBefore = qInstallMessageHandler(HoldWhileConnecting);
}

DisplayConnectionGuard::~DisplayConnectionGuard() {
  qInstallMessageHandler(handlerBefore);
  for (const HeldMessage& message : heldMessages) {
    qt_message_output(message.type, ContextOf(message), message.text);
  }
  heldMessages.clear();
}

}  // namespace bmi::app

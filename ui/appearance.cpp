#include "appearance.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>

namespace bmi::ui {

namespace {

constexpr char kFontFamily[] = "Liberation Sans";
constexpr int kFontPixels = 10;

}  // namespace

QImage ReadPng(const QString& path) {
  QImageReader reader(path, "PNG");
  // Otherwise every image plugin is loaded to be asked whether it reads PNG.
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

QFont WindowFont() {
  QFont font(QString::fromLatin1(kFontFamily));
  font.setPixelSize(kFontPixels);
  // Start-up time goes mostly into laying out and rasterising the window's
  // texts. Latin text needs no OpenType shaping (scripts that do, such as a
  // pasted Arabic text, are still shaped), and Liberation Sans renders
  // cleanly unhinted; together they save about a fifth of the start-up.
  font.setStyleStrategy(QFont::PreferNoShaping);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QIcon ResourceIcon(const QString& name) {
  QIcon icon;
  const QString base = QStringLiteral(":/images/") + name;
  const QImage normal = ReadPng(base + QStringLiteral(".png"));
  if (!normal.isNull()) icon.addPixmap(QPixmap::fromImage(normal));
  // The dense picture only where some screen needs it: decoding it costs
  // start-up time for nothing on an ordinary screen.
  if (qGuiApp == nullptr || qGuiApp->devicePixelRatio() <= 1.0) return icon;
  QImage dense = ReadPng(base + QStringLiteral("@2x.png"));
  if (!dense.isNull()) {
    dense.setDevicePixelRatio(2.0);
    icon.addPixmap(QPixmap::fromImage(dense));
  }
  return icon;
}

}  // namespace bmi::ui

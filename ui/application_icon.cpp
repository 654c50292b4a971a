#include "application_icon.h"

#include "appearance.h"

#include <QApplication>
#include <QDir>
#include <QIconEngine>
#include <QMap>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <memory>

namespace bmi::ui {

namespace {

const QString kIconFolder = QStringLiteral(":/icons/");

// The PNG sizes in the resources, smallest first. The build puts there the
// same list of sizes it installs into the icon theme.
QList<int> PngSizes() {
  QList<int> sizes;
  for (const QString& name : QDir(kIconFolder).entryList(QDir::Dirs)) {
    bool number = false;
    const int size = name.toInt(&number);
    if (number) sizes << size;
  }
  std::sort(sizes.begin(), sizes.end());
  return sizes;
}

class ApplicationIconEngine : public QIconEngine {
 public:
  ApplicationIconEngine() : sizes_(PngSizes()) {}

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/) override {
    QPixmap drawn = normalPixmap(size);
    if (mode == QIcon::Normal || drawn.isNull()) return drawn;
    // Disabled, active and selected looks as the style derives them.
    QStyleOption option;
    option.palette = QGuiApplication::palette();
    QStyle* style = QApplication::style();
    return style != nullptr ? style->generatedIconPixmap(mode, drawn, &option) : drawn;
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
             QIcon::State state) override {
    const qreal ratio = painter->device()->devicePixelRatioF();
    painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
  }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (const int size : sizes_) sizes << QSize(size, size);
    return sizes;
  }

  QIconEngine* clone() const override { return new ApplicationIconEngine; }
  QString key() const override { return QStringLiteral("bmicalc"); }

 private:
  QPixmap normalPixmap(const QSize& size) {
    if (size.isEmpty()) return {};
    const int side = std::min(size.width(), size.height());
    if (sizes_.contains(side)) return png(side);
    // Between the drawn sizes: the SVG, read by Qt's SVG icon engine only
    // when such a size is asked for. Without that engine, the next larger
    // PNG scaled down.
    if (!svg_) svg_ = std::make_unique<QIcon>(kIconFolder + QStringLiteral("bmicalc.svg"));
    if (!svg_->isNull()) {
      const QPixmap fromSvg = svg_->pixmap(QSize(side, side));
      if (fromSvg.size() == QSize(side, side)) return fromSvg;
    }
    if (sizes_.isEmpty()) return {};
    const auto larger = std::lower_bound(sizes_.cbegin(), sizes_.cend(), side);
    const int from = larger != sizes_.cend() ? *larger : sizes_.back();
    return png(from).scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }

  // Each PNG is decoded when asked for. The small ones, which a title bar
  // draws again and again, are kept; the large ones are asked for once, when
  // the window is handed to the window manager, and would only hold memory.
  QPixmap png(int size) {
    if (const auto kept = pngs_.constFind(size); kept != pngs_.cend()) return *kept;
    const QPixmap decoded = QPixmap::fromImage(
        ReadPng(kIconFolder + QString::number(size) + QStringLiteral("/bmicalc.png")));
    if (size <= kLargestKept) pngs_.insert(size, decoded);
    return decoded;
  }

  static constexpr int kLargestKept = 48;

  QList<int> sizes_;
  QMap<int, QPixmap> pngs_;
  std::unique_ptr<QIcon> svg_;
};

}  // namespace

QIcon ApplicationIcon() {
  return QIcon(new ApplicationIconEngine);
}

}  // namespace bmi::ui

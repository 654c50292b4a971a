// A megabyte of digits pasted into an entry, then Calculate: the time from
// the paste to the outcome on screen (a message for a number beyond range, a
// result for one padded with leading zeros), on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "application.h"
#include "main_window.h"
#include "modal_box_watcher.h"
#include "test_application.h"

namespace {

void PasteAndCalculate(benchmark::State& state, const QString& pasted, bool expectResult) {
  bmi::ui::MainWindow form;
  form.setUrlOpener([](const QUrl&) {});
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) state.SkipWithError("no window");
  ModalBoxWatcher boxes;
  auto* weight = form.findChild<QLineEdit*>(QStringLiteral("weightEntry"));
  auto* height = form.findChild<QLineEdit*>(QStringLiteral("heightEntry"));
  auto* button = form.findChild<QPushButton*>(QStringLiteral("calculateButton"));
  auto* bmi = form.findChild<QLabel*>(QStringLiteral("bmiValue"));
  height->setText(QStringLiteral("180"));
  QApplication::clipboard()->setText(pasted);

  for (auto _ : state) {
    state.PauseTiming();
    weight->setText(QStringLiteral("1"));
    bmi->clear();
    weight->setFocus();
    weight->selectAll();
    boxes.take();
    state.ResumeTiming();

    QTest::keyClick(weight, Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();  // the weight field repaints

    state.PauseTiming();
    const bool gotResult = !bmi->text().isEmpty();
    const bool gotMessage = boxes.take().size() == 1;
    if (weight->text().size() != pasted.size() || gotResult != expectResult ||
        gotMessage == expectResult) {
      state.SkipWithError("unexpected outcome");
      break;
    }
    state.ResumeTiming();
  }
}

void BM_PasteMegabyteBeyondRange(benchmark::State& state) {
  PasteAndCalculate(state, QString(1'000'000, QLatin1Char('7')), false);
}
BENCHMARK(BM_PasteMegabyteBeyondRange)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PasteMegabyteOfLeadingZeros(benchmark::State& state) {
  PasteAndCalculate(state, QString(1'000'000, QLatin1Char('0')) + QStringLiteral("82.5"), true);
}
BENCHMARK(BM_PasteMegabyteOfLeadingZeros)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

// The offscreen platform warns once per message box shown; say nothing.
QtMessageHandler defaultHandler = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QLatin1String("propagateSizeHints"))) return;
  defaultHandler(type, context, message);
}

int main(int argc, char** argv) {
  defaultHandler = qInstallMessageHandler(QuietHandler);
  // The decimal separator comes from the locale; this benchmark writes '.'.
  qputenv("LC_ALL", "C");
  TestApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// The one window of the program: entries, unit and gender choices, the
// Calculate button, the results and the support area with its two links.
#ifndef BMI_UI_MAIN_WINDOW_H
#define BMI_UI_MAIN_WINDOW_H

#include <QLocale>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "links.h"

class QRadioButton;

// The controls main_window.ui lays out; uic generates the class, which only
// main_window.cpp includes.
namespace Ui {
class MainWindow;
}

namespace bmi::ui {

class ClickLabel;

// The controls are the form's, named for what they are (heightEntry,
// bmiValue, statusValue, contactLink, ...); tests find them by object name.
class MainWindow : public QWidget {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // What the Calculate button does: reads the entries and the choices, then
  // shows the BMI and the weight status and has a screen reader say both
  // with their captions (accessibility/announcement.h), or shows a message
  // for an entry that is not a number. Throws FloatingPointOverflow for a
  // BMI beyond the range of a double, before anything is shown or said.
  void calculate();
  // Open their link when `sender`, the control clicked, is a label: a new
  // e-mail message to the maker, or the retailer's site with the maker's tag.
  void openEmailLink(QObject* sender);
  void openRetailerLink(QObject* sender);

  // Where the links' URLs go; the desktop's URL opener unless replaced.
  void setUrlOpener(UrlOpener opener);
  // Where the user's regional settings come from; QLocale::system() unless
  // replaced. Read now and again whenever a locale change reaches the window.
  void setLocaleSource(std::function<QLocale()> source);

  // The decimal separator numbers are read and written with.
  char decimalSeparator() const { return decimalSeparator_; }

  // Design size of the client area, in device-independent pixels.
  static constexpr QSize kClientSize{429, 355};

 protected:
  // Enter on the Calculate button, and the arrow keys in each radio set.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void addLinkShortcut(ClickLabel* link, const QKeySequence& keys, const QString& description);
  void applyFonts();
  void applyColours();
  void sizeLabelsToText();
  void placeContactAddress();
  void readDecimalSeparator();
  // Handles an arrow key on a radio button; returns whether it was one.
  bool moveWithinRadioSet(QRadioButton* from, int key);

  std::unique_ptr<::Ui::MainWindow> ui_;
  // The texts with a colour of their own in the form, and that colour.
  std::vector<std::pair<QWidget*, QColor>> designColours_;
  UrlOpener openUrl_;
  std::function<QLocale()> localeSource_;
  char decimalSeparator_ = '.';
};

// The decimal separator for a locale: its own when it is one ASCII
// character, otherwise '.'.
//   German -> ','   English -> '.'   Arabic (U+066B) -> '.'
char DecimalSeparatorFor(const QLocale& locale);

}  // namespace bmi::ui

#endif  // BMI_UI_MAIN_WINDOW_H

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

class ClickLabel;
class QLineEdit;
class QRadioButton;

// The controls main_window.ui lays out; uic generates the class, which only
// main_window.cpp includes.
namespace Ui {
class TForm1;
}

// The controls are the form's, under the names it gives them (Height,
// Weight, BMI, Wstatus, Label9, ...); tests find them by object name.
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // Event handlers, named after the control and the event.
  void btnCalculateClick(QObject* Sender);
  // Judges one typed character for Height or Weight; sets Key to 0 to
  // discard it.
  void WeightKeyPress(QObject* Sender, char& Key);
  // The contact address (label Label9) clicked: opens a mailto: URL to it.
  void amazonLBLClick(QObject* Sender);
  // The retailer link clicked: opens the retailer's site with the maker's tag.
  void amazonLNKClick(QObject* Sender);

  // Where the links' URLs go; the desktop's URL opener unless replaced.
  void setUrlOpener(bmi::ui::UrlOpener opener);
  // Where the user's regional settings come from; QLocale::system() unless
  // replaced. Read now and again whenever a locale change reaches the window.
  void setLocaleSource(std::function<QLocale()> source);

  // The decimal separator numbers are read and written with.
  char decimalSeparator() const { return decimalSeparator_; }

  // Design size of the client area, in device-independent pixels.
  static constexpr QSize kClientSize{429, 355};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void addLinkShortcut(ClickLabel* link, const QKeySequence& keys, const QString& description);
  void applyFonts();
  void applyColours();
  void sizeLabelsToText();
  void placeContactAddress();
  void readDecimalSeparator();
  // Hands a typed character to WeightKeyPress; returns whether it passed.
  // insertText, when given, is put into the field if it does.
  bool typeThroughFilter(QLineEdit* field, char key, const QString& insertText);
  // Handles an arrow key on a radio button; returns whether it was one.
  bool moveWithinRadioSet(QRadioButton* from, int key);

  std::unique_ptr<Ui::TForm1> ui_;
  // The texts with a colour of their own in the form, and that colour.
  std::vector<std::pair<QWidget*, QColor>> designColours_;
  bmi::ui::UrlOpener openUrl_;
  std::function<QLocale()> localeSource_;
  char decimalSeparator_ = '.';
};

// The program's one main window, set at start-up.
extern TForm1* Form1;

// The decimal separator for a locale: its own when it is one ASCII
// character, otherwise '.'.
char DecimalSeparatorFor(const QLocale& locale);

#endif  // BMI_UI_MAIN_WINDOW_H

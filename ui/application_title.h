// The application's title: the caption of every message box and the name
// task switchers show for the program.
#ifndef BMI_UI_APPLICATION_TITLE_H
#define BMI_UI_APPLICATION_TITLE_H

#include <QString>

namespace bmi::ui {

// The program file's name without its folder, cut at its first '.', with
// every character after the first in lower case:
//   "/usr/bin/bmicalc" -> "bmicalc"   "/home/ann/BMICalc.AppImage" -> "Bmicalc"
QString ApplicationTitleFor(const QString& programPath);

// The title of the running program, as the application object set it from
// the program's file name.
QString ApplicationTitle();

}  // namespace bmi::ui

#endif  // BMI_UI_APPLICATION_TITLE_H

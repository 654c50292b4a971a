// Where the style draws a group box's title, for tests that look at it.
#ifndef BMI_TESTS_GROUP_TITLE_H
#define BMI_TESTS_GROUP_TITLE_H

#include <QGroupBox>
#include <QRect>
#include <QStyle>
#include <QStyleOptionGroupBox>

// The title's rectangle, in the group's own coordinates.
inline QRect GroupTitleRect(const QGroupBox* group) {
  QStyleOptionGroupBox option;
  option.initFrom(group);
  option.text = group->title();
  option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
  return group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                        group);
}

#endif  // BMI_TESTS_GROUP_TITLE_H

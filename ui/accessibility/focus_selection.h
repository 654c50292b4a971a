// What a screen reader hears of an entry's selection as the focus moves.
#ifndef BMI_UI_ACCESSIBILITY_FOCUS_SELECTION_H
#define BMI_UI_ACCESSIBILITY_FOCUS_SELECTION_H

namespace bmi::ui {

// When Tab brings the focus into an entry, Qt selects the entry's text
// before it tells assistive technology about the focus, and when the focus
// leaves, drops the selection before the next widget's focus goes out; a
// screen reader then says "175 selected" before the field's name and "Text
// unselected." on the way out. From now on an entry's selection and caret
// news reach assistive technology only while the entry holds the focus it
// has been told of: the entry is said with its selection as the focus
// arrives ("Height: text. 175 selected."), and what the user selects, types
// or deletes inside it is said as before. Call once, after the application
// object exists.
void HoldBackFocusSelections();

}  // namespace bmi::ui

#endif  // BMI_UI_ACCESSIBILITY_FOCUS_SELECTION_H

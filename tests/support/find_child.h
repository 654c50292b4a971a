// A window's control by its object name, for tests that drive the window as
// a person does and never reach into its members.
#ifndef BMI_TESTS_FIND_CHILD_H
#define BMI_TESTS_FIND_CHILD_H

#include <QObject>
#include <QString>
#include <QtGlobal>

// The child of that name and class in a window held by any pointer; a
// missing one ends the test run at once, naming it, rather than failing
// later on a null pointer.
template <typename T, typename WindowPointer>
T* FindChild(const WindowPointer& window, const char* name) {
  T* child = window->template findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) qFatal("no child %s", name);
  return child;
}

#endif  // BMI_TESTS_FIND_CHILD_H

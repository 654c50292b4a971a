// Reading a widget as assistive technology reads it, through Qt's
// accessibility interfaces, as the AT-SPI bridge does.
#ifndef BMI_TESTS_ACCESSIBLE_OF_H
#define BMI_TESTS_ACCESSIBLE_OF_H

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QList>

inline QAccessibleInterface* of(QObject* object) {
  return QAccessible::queryAccessibleInterface(object);
}

inline QAccessibleTextInterface* textOf(QObject* object) {
  QAccessibleInterface* iface = of(object);
  return iface != nullptr ? iface->textInterface() : nullptr;
}

// Every role reachable from `root` by its children, as review walks them.
inline void CollectRoles(QAccessibleInterface* root, QList<QAccessible::Role>& roles) {
  roles << root->role();
  for (int i = 0; i < root->childCount(); ++i) {
    if (QAccessibleInterface* child = root->child(i)) CollectRoles(child, roles);
  }
}

#endif  // BMI_TESTS_ACCESSIBLE_OF_H

// Finding items of a Qt Quick scene by objectName, for the offscreen UI tests.
#pragma once

#include <QQuickItem>
#include <QString>

namespace vexlo::test {

// Searches the visual tree: items made by a Repeater or Loader have no QObject parent, so
// QObject::findChild does not see them.
inline QQuickItem* findItem(QQuickItem* root, const QString& objectName) {
  if (!root) return nullptr;
  if (root->objectName() == objectName) return root;
  for (QQuickItem* child : root->childItems()) {
    if (QQuickItem* found = findItem(child, objectName)) return found;
  }
  return nullptr;
}

// The same, among the items that are shown: hidden items (a list's delegates waiting for reuse,
// a closed popup's contents) and everything below them are passed over.
inline QQuickItem* findShownItem(QQuickItem* root, const QString& objectName) {
  if (!root || !root->isVisible()) return nullptr;
  if (root->objectName() == objectName) return root;
  for (QQuickItem* child : root->childItems()) {
    if (QQuickItem* found = findShownItem(child, objectName)) return found;
  }
  return nullptr;
}

}  // namespace vexlo::test

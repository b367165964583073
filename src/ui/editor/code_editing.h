// CodeEditing: the code field's typing aids for QML: which edit a key press makes, if any.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>

namespace vexlo::ui {

class CodeEditing : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit CodeEditing(QObject* parent = nullptr) : QObject(parent) {}
  // {start, end, insert, selectionStart, selectionEnd} for a key press that pairs brackets or
  // quotes, steps over a closing one, splits a pair on Enter or removes an empty pair on
  // Backspace; an empty map when the key types as usual.
  Q_INVOKABLE static QVariantMap edit(const QString& text, int selectionStart, int selectionEnd, int key,
                                      const QString& typed, int modifiers);
};

}  // namespace vexlo::ui

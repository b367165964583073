// Clipboard: copying text from views, answering whether the system took it.
#pragma once

#include <QObject>
#include <QQmlEngine>

namespace vexlo::ui {

class Clipboard : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit Clipboard(QObject* parent = nullptr) : QObject(parent) {}
  // False when there is no clipboard or it does not hold the text afterwards.
  Q_INVOKABLE static bool copy(const QString& text);
  Q_INVOKABLE static QString text();
};

}  // namespace vexlo::ui

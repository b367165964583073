// EditorTexts: the request editor's composed texts (dialog lines, button tooltips with shortcuts).
#pragma once

#include <QObject>
#include <QQmlEngine>

namespace vexlo::ui {

class EditorTexts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The URL field's placeholder.
  Q_PROPERTY(QString urlPlaceholder READ urlPlaceholder CONSTANT)
  Q_PROPERTY(QString preRequestHint READ preRequestHint CONSTANT)
  Q_PROPERTY(QString postResponseHint READ postResponseHint CONSTANT)
  Q_PROPERTY(QString preRequestExample READ preRequestExample CONSTANT)
  Q_PROPERTY(QString postResponseExample READ postResponseExample CONSTANT)

 public:
  explicit EditorTexts(QObject* parent = nullptr) : QObject(parent) {}
  static QString urlPlaceholder();
  static QString preRequestHint();
  static QString postResponseHint();
  static QString preRequestExample();
  static QString postResponseExample();
  // "Create {{name}} in Staging".
  Q_INVOKABLE static QString createInEnvironment(const QString& name, const QString& environment);
  // "Send" or "Cancel" with their tooltips: "Send request (Ctrl+↵)".
  Q_INVOKABLE static QString sendTip(bool sending, const QString& shortcut);
};

}  // namespace vexlo::ui

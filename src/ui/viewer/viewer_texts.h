// ViewerTexts: the response pane's fixed texts, with the platform's shortcut where one is named.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>
#include <QVariantList>

namespace vexlo::ui {

class ViewerTexts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The pane buttons in order: maps with `id` ("pretty"…) and `label` ("Pretty"…).
  Q_PROPERTY(QVariantList panes READ panes CONSTANT)
  Q_PROPERTY(QString working READ working CONSTANT)
  Q_PROPERTY(QString idleTitle READ idleTitle CONSTANT)
  // "Click Send or press Ctrl+↵ to send the request" (⌘↵ on macOS).
  Q_PROPERTY(QString idleHint READ idleHint CONSTANT)
  // "Find in response (Ctrl+F)" (⌘F on macOS).
  Q_PROPERTY(QString findTip READ findTip CONSTANT)
  Q_PROPERTY(QString findPlaceholder READ findPlaceholder CONSTANT)
  Q_PROPERTY(QString previousMatch READ previousMatch CONSTANT)
  Q_PROPERTY(QString nextMatch READ nextMatch CONSTANT)
  Q_PROPERTY(QString closeFind READ closeFind CONSTANT)
  Q_PROPERTY(QString saveTip READ saveTip CONSTANT)
  Q_PROPERTY(QString summaryLabel READ summaryLabel CONSTANT)
  Q_PROPERTY(QString saveFileName READ saveFileName CONSTANT)
  // Where the save dialog starts: the downloads folder, else home.
  Q_PROPERTY(QUrl saveFolder READ saveFolder CONSTANT)
  Q_PROPERTY(QString noHeaders READ noHeaders CONSTANT)
  Q_PROPERTY(QString noTests READ noTests CONSTANT)
  Q_PROPERTY(QString noTestsHint READ noTestsHint CONSTANT)
  Q_PROPERTY(QString openPostResponseScript READ openPostResponseScript CONSTANT)
  Q_PROPERTY(QString expand READ expand CONSTANT)
  Q_PROPERTY(QString collapse READ collapse CONSTANT)
  // The find shortcut as Qt listens for it ("Ctrl+F"; Command or Control on macOS).
  Q_PROPERTY(QStringList findSequences READ findSequences CONSTANT)

 public:
  explicit ViewerTexts(QObject* parent = nullptr);

  static QVariantList panes();
  static QString working() { return QStringLiteral("Working…"); }
  static QString idleTitle() { return QStringLiteral("The response status, body and headers will appear here"); }
  QString idleHint() const { return idleHintFor(os_); }
  static QString idleHintFor(const QString& os);
  QString findTip() const { return findTipFor(os_); }
  static QString findTipFor(const QString& os);
  static QString findPlaceholder() { return QStringLiteral("Find in response"); }
  static QString previousMatch() { return QStringLiteral("Previous match (Shift+Enter)"); }
  static QString nextMatch() { return QStringLiteral("Next match (Enter)"); }
  static QString closeFind() { return QStringLiteral("Close find"); }
  static QString saveTip() { return QStringLiteral("Save to file"); }
  static QString summaryLabel() { return QStringLiteral("Response summary"); }
  static QString saveFileName() { return QStringLiteral("response.txt"); }
  static QUrl saveFolder();
  static QString noHeaders() { return QStringLiteral("No response headers"); }
  static QString noTests() { return QStringLiteral("No tests ran"); }
  static QString noTestsHint() {
    return QStringLiteral("Add pm.test() assertions in the request Scripts → Post-response tab, then send again.");
  }
  static QString openPostResponseScript() { return QStringLiteral("Open post-response script"); }
  static QString expand() { return QStringLiteral("Expand"); }
  static QString collapse() { return QStringLiteral("Collapse"); }
  QStringList findSequences() const;

 private:
  QString os_;
};

}  // namespace vexlo::ui
